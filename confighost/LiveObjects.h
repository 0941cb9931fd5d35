// The count behind LiveObjectCount: every COM object of the host adds itself while it lives.
#pragma once

namespace confighost {

void NoteObjectCreated();
void NoteObjectDestroyed();

}  // namespace confighost
