#include "apphost/ElementNavigation.h"

#include "apphost/BstrText.h"
#include "apphost/MessageTrail.h"
#include "errors/FormatComError.h"
#include "platform/ComError.h"

namespace browse {
namespace {

// One step down the tree: asks `parent` (not null) for its child `name`, which may be empty.
ElementRef FindChild(const ElementRef& parent, const WideString& name) {
    const win::UniqueBstr nameArgument = MakeBstrArgument(name);
    ElementRef child;
    const win::HRESULT hr = parent->GetElementByName(nameArgument.Get(), child.Put());
    if (win::FAILED(hr)) {
        AddTrailMessage(FormatComError(hr) + u"[ERR] " + u"Cannot find child '" + name + u"'; returning NULL..");
        return nullptr;
    }
    return child;
}

}  // namespace

std::vector<WideString> SplitText(const WideString& text, const WideString& delimiter) {
    std::vector<WideString> segments;
    if (text.empty()) return segments;
    // An empty delimiter would match everywhere without moving on; the text then stays whole.
    if (delimiter.empty()) return {text};
    WideString::size_type start = 0;
    for (auto match = text.find(delimiter); match != WideString::npos; match = text.find(delimiter, start)) {
        segments.push_back(text.substr(start, match - start));
        start = match + delimiter.size();
    }
    segments.push_back(text.substr(start));
    return segments;
}

ElementRef GetChildElement(const ElementRef& element, const WideString& path) {
    if (!element) {
        AddTrailMessage(u"[ERR] Received NULL element as input parameter, aborting..");
        return nullptr;
    }
    const std::vector<WideString> segments = SplitText(path, u"/");
    // An empty path names no element at all.
    if (segments.empty()) return nullptr;
    const ElementRef parent = StepToLastSegment(element, segments);
    if (!parent) {
        AddTrailMessage(u"[ERR] Cannot access Element.");
        return nullptr;
    }
    return FindChild(parent, segments.back());
}

ElementRef StepToLastSegment(const ElementRef& element, const std::vector<WideString>& segments) {
    if (!element) return nullptr;
    ElementRef current = element;
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        if (segments[i].empty()) continue;
        current = FindChild(current, segments[i]);
        if (!current) return nullptr;
    }
    return current;
}

WideString GetElementName(const ElementRef& element) {
    if (!element) throw win::_com_error(win::E_POINTER);
    win::UniqueBstr name;
    if (win::FAILED(element->get_Name(name.Put()))) return {};
    return BstrToText(name.Get());
}

bool ElementNameIs(const ElementRef& element, std::u16string_view name) {
    if (!element) throw win::_com_error(win::E_POINTER);
    win::UniqueBstr text;
    if (win::FAILED(element->get_Name(text.Put())) || !text) return name.empty();
    return std::u16string_view(text.Get()) == name;
}

}  // namespace browse
