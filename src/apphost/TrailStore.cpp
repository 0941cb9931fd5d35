#include "apphost/TrailStore.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace browse {
namespace {

// The layout of an entry, byte by byte, and what writing and reading must agree on: TrailStore.h.
constexpr std::uint8_t ShortHeaders = 0x80;
constexpr std::size_t ShortFormBits = 2;
constexpr std::size_t ShortFirstBits = 7 - ShortFormBits;
constexpr std::uint8_t LongHeader = ShortHeaders;
constexpr std::uint8_t NewFirst = FirstValues::Kept;
constexpr std::uint8_t Edited = RecentValues::Kept;
constexpr std::uint8_t NewValue = RecentValues::Kept + RecentValues::Compared;
static_assert(NewValue < 16, "a later value's tag takes four bits");
// An edit that keeps fewer characters of the value it changes is not worth its two lengths.
constexpr std::size_t MinKeptByEdit = 4;
constexpr std::size_t BlockBytes = 256 * 1024;
constexpr std::size_t MaxForms = TrailStore::MaxFormsMet;
// A number takes at most this many bytes.
constexpr std::size_t NumberBytes = 10;
// The most a value can take beside its characters: its tag and three numbers.
constexpr std::size_t ValueOverhead = 1 + 3 * NumberBytes;
// The most an entry takes beside its values: its header and the template's number.
constexpr std::size_t EntryOverhead = 2;

constexpr TrailTemplate PlainText{{u"", u""}, 1};

std::uint8_t* PutNumber(std::uint8_t* out, std::size_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<std::uint8_t>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<std::uint8_t>(value);
    return out;
}

std::size_t GetNumber(const std::uint8_t*& in) {
    std::size_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *in++;
        value |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return value;
    }
}

// Whether every character of `text` fits in a byte, four characters at a time.
bool FitsInBytes(std::u16string_view text) {
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t units;
        std::memcpy(&units, text.data() + i, sizeof units);
        if ((units & 0xFF00FF00FF00FF00ull) != 0) return false;
    }
    for (; i < text.size(); ++i)
        if (text[i] >= 0x100) return false;
    return true;
}

std::uint8_t* PutText(std::uint8_t* out, std::u16string_view text) {
    const bool wide = !FitsInBytes(text);
    out = PutNumber(out, text.size() << 1 | (wide ? 1 : 0));
    if (wide) {
        std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
        return out + text.size() * sizeof(char16_t);
    }
    for (char16_t unit : text) *out++ = static_cast<std::uint8_t>(unit);
    return out;
}

// Reads one text from `in` onto the end of `text`.
void AppendText(const std::uint8_t*& in, WideString& text) {
    const std::size_t header = GetNumber(in);
    const std::size_t length = header >> 1;
    if ((header & 1) == 0) {
        text.append(in, in + length);
        in += length;
        return;
    }
    const std::size_t at = text.size();
    text.resize(at + length);
    std::memcpy(text.data() + at, in, length * sizeof(char16_t));
    in += length * sizeof(char16_t);
}

// Whether two texts of the same length, each given in pieces that may split it anywhere, are equal; read
// where they lie, so that texts that differ early cost little.
bool SameText(std::span<const std::u16string_view> a, std::span<const std::u16string_view> b) {
    std::size_t ai = 0, aAt = 0, bi = 0, bAt = 0;
    for (;;) {
        while (ai < a.size() && aAt == a[ai].size()) ++ai, aAt = 0;
        while (bi < b.size() && bAt == b[bi].size()) ++bi, bAt = 0;
        if (ai == a.size() || bi == b.size()) return ai == a.size() && bi == b.size();
        const std::size_t length = std::min(a[ai].size() - aAt, b[bi].size() - bAt);
        if (a[ai].substr(aAt, length) != b[bi].substr(bAt, length)) return false;
        aAt += length;
        bAt += length;
    }
}

// The pieces of one message: its fixed texts and the values between them.
using Pieces = std::array<std::u16string_view, 2 * TrailTemplate::MaxValues + 1>;

std::size_t MessagePieces(const TrailStore::Form& form, std::span<const std::u16string_view> values, Pieces& pieces) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        pieces[count++] = form.fixed[i];
        pieces[count++] = values[i];
    }
    pieces[count++] = form.fixed[values.size()];
    return count;
}

std::vector<TemplateMemory> FreshMemories(const std::vector<TrailStore::Form>& forms) {
    std::vector<TemplateMemory> memories;
    memories.reserve(forms.size());
    for (const TrailStore::Form& form : forms) memories.emplace_back(form.values);
    return memories;
}

// Replays the memory's part in reading, as TrailStore::Add plays it in writing.
class EntryReader {
public:
    explicit EntryReader(const std::vector<TrailStore::Form>& forms) : forms_(forms), memories_(FreshMemories(forms)) {}

    // Reads the entry at `in` into `text`.
    void Read(const std::uint8_t*& in, WideString& text) {
        const std::uint8_t head = *in++;
        const bool isShort = head < ShortHeaders;
        const std::size_t number = isShort ? head >> ShortFirstBits : *in++;
        const TrailStore::Form& form = forms_[number];
        TemplateMemory& memory = memories_[number];
        text.assign(form.fixed[0]);
        if (form.values == 0) return;
        std::size_t firstNumber = head & ((1u << ShortFirstBits) - 1);
        text += isShort ? memory.First().At(firstNumber) : ReadFirst(in, memory.First(), firstNumber);
        text += form.fixed[1];
        const std::uint8_t* const tags = in;
        in += form.values / 2;
        for (std::size_t place = 1; place < form.values; ++place) {
            const std::size_t tag = tags[(place - 1) / 2] >> (4 * ((place - 1) % 2)) & 0x0F;
            text += ReadLater(in, tag, memory.Recent(place, firstNumber));
            text += form.fixed[place + 1];
        }
    }

private:
    std::u16string_view ReadFirst(const std::uint8_t*& in, FirstValues& first, std::size_t& number) {
        const std::uint8_t tag = *in++;
        if (tag < NewFirst) {
            number = tag;
            return first.At(number);
        }
        value_.clear();
        AppendText(in, value_);
        number = FirstValues::Kept;
        if (first.Full()) return value_;
        number = first.Size();
        first.Add(value_);
        return first.At(number);
    }

    std::u16string_view ReadLater(const std::uint8_t*& in, std::size_t tag, RecentValues& recent) {
        if (tag < Edited) {
            recent.MoveToFront(tag);
            return recent.At(0);
        }
        value_.clear();
        if (tag < NewValue) {
            const std::u16string_view base = recent.At(tag - Edited);
            const std::size_t prefix = GetNumber(in);
            const std::size_t suffix = GetNumber(in);
            value_.assign(base.substr(0, prefix));
            AppendText(in, value_);
            value_ += base.substr(base.size() - suffix);
        } else {
            AppendText(in, value_);
        }
        recent.PushFront(value_);
        return recent.At(0);
    }

    const std::vector<TrailStore::Form>& forms_;
    std::vector<TemplateMemory> memories_;
    WideString value_;
};

using MemoryStep = TrailStore::MemoryStep;

// Writes the header of an entry of template `form` whose first value is `value`; `number` receives the
// number the value has or gets.
std::uint8_t* WriteHead(std::uint8_t* out, std::size_t form, const FirstValues& first, std::u16string_view value,
                        WideString& spare, MemoryStep& step, std::size_t& number) {
    number = first.Find(value);
    if (number < FirstValues::Kept) {
        step = {MemoryStep::Known, number};
        if (form < (1u << ShortFormBits) && number < (1u << ShortFirstBits)) {
            *out++ = static_cast<std::uint8_t>(form << ShortFirstBits | number);
            return out;
        }
        *out++ = LongHeader;
        *out++ = static_cast<std::uint8_t>(form);
        *out++ = static_cast<std::uint8_t>(number);
        return out;
    }
    spare.assign(value);
    number = first.Full() ? FirstValues::Kept : first.Size();
    step = {first.Full() ? MemoryStep::Unnumbered : MemoryStep::Numbered, number};
    *out++ = LongHeader;
    *out++ = static_cast<std::uint8_t>(form);
    *out++ = NewFirst;
    return PutText(out, value);
}

// Writes what a later value needs beside its tag, and returns the tag.
std::uint8_t WriteLater(std::uint8_t*& out, const RecentValues& recent, std::u16string_view value, WideString& spare,
                        MemoryStep& step) {
    const std::size_t place = recent.Find(value);
    if (place < RecentValues::Kept) {
        step = {MemoryStep::Moved, place};
        return static_cast<std::uint8_t>(place);
    }
    spare.assign(value);
    step = {MemoryStep::Pushed, 0};
    const RecentValues::Closest closest = recent.ClosestTo(value);
    if (closest.prefix + closest.suffix < MinKeptByEdit) {
        out = PutText(out, value);
        return NewValue;
    }
    out = PutNumber(out, closest.prefix);
    out = PutNumber(out, closest.suffix);
    out = PutText(out, value.substr(closest.prefix, value.size() - closest.prefix - closest.suffix));
    return static_cast<std::uint8_t>(Edited + closest.position);
}

}  // namespace

bool TrailStore::Form::Is(const TrailTemplate& form) const {
    if (values != form.values) return false;
    for (std::size_t i = 0; i <= values; ++i)
        if (where[i] != form.fixed[i].data() || fixed[i].size() != form.fixed[i].size()) return false;
    return true;
}

// The number of `form`, which is registered when met for the first time; MaxForms when there are too many
// templates to number (the message is then kept as plain text).
std::size_t TrailStore::FormNumber(const TrailTemplate& form) {
    // Messages of two templates usually alternate, so the two met last are tried first, by where the
    // template and its first fixed text lie.
    for (std::size_t recent : recentForms_) {
        if (recent >= forms_.size()) continue;
        const Form& known = forms_[recent];
        if (known.address == &form && known.where[0] == form.fixed[0].data()) return recent;
    }
    for (std::size_t number = 0; number < forms_.size(); ++number) {
        if (!forms_[number].Is(form)) continue;
        forms_[number].address = &form;
        Remember(number);
        return number;
    }
    if (forms_.size() == MaxForms) return MaxForms;
    Form known;
    known.address = &form;
    known.values = form.values;
    for (std::size_t i = 0; i <= form.values; ++i) {
        known.fixed[i] = form.fixed[i];
        known.where[i] = form.fixed[i].data();
        known.fixedLength += form.fixed[i].size();
    }
    // A template and its memory go in together or not at all.
    TemplateMemory memory(form.values);
    forms_.reserve(forms_.size() + 1);
    memories_.reserve(forms_.size() + 1);
    forms_.push_back(std::move(known));
    memories_.push_back(std::move(memory));
    Remember(forms_.size() - 1);
    return forms_.size() - 1;
}

void TrailStore::Remember(std::size_t form) {
    recentForms_[1] = recentForms_[0];
    recentForms_[0] = form;
}

// Whether the message is the text of the last entry. Two entries in a row rarely have the same length,
// and only then are the texts compared.
bool TrailStore::RepeatsLast(const Form& form, std::initializer_list<std::u16string_view> values,
                             std::size_t length) const {
    if (count_ == 0 || length != lastLength_) return false;
    Pieces message;
    const std::size_t count = MessagePieces(form, values, message);
    const Form& lastForm = forms_[lastForm_];
    Pieces last;
    const std::size_t lastCount = MessagePieces(lastForm, std::span(lastValues_.data(), lastForm.values), last);
    return SameText(std::span(message.data(), count), std::span(last.data(), lastCount));
}

// Room for `bytes` at the end of the last block, in a new block when it has not enough.
std::uint8_t* TrailStore::Room(std::size_t bytes) {
    if (blocks_.empty() || capacity_ - used_.back() < bytes) {
        const std::size_t size = std::max(BlockBytes, bytes);
        used_.reserve(used_.size() + 1);
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(size));
        used_.push_back(0);
        capacity_ = size;
    }
    return blocks_.back().get() + used_.back();
}

void TrailStore::Add(std::u16string_view text) {
    Add(PlainText, {text});
}

// A message that does not fit its template, or one of more templates than can be numbered, is kept as
// the plain text it makes.
void TrailStore::AddJoined(const TrailTemplate& form, std::initializer_list<std::u16string_view> values) {
    WideString text(form.fixed[0]);
    std::size_t i = 0;
    for (std::u16string_view value : values) {
        text += value;
        if (++i <= TrailTemplate::MaxValues) text += form.fixed[i];
    }
    Add(text);
}

void TrailStore::Add(const TrailTemplate& form, std::initializer_list<std::u16string_view> values) {
    // Plain text is the first form, so that a message kept as plain text always has one.
    if (forms_.empty()) FormNumber(PlainText);
    const bool fits = values.size() == form.values && form.values <= TrailTemplate::MaxValues;
    const std::size_t number = fits ? FormNumber(form) : MaxForms;
    if (number == MaxForms) return AddJoined(form, values);
    const Form& known = forms_[number];
    std::size_t length = known.fixedLength;
    for (std::u16string_view value : values) length += value.size();
    if (RepeatsLast(known, values, length)) return;
    // All that can fail comes first: the memory learns the values only once the entry is written whole.
    std::uint8_t* const start =
        Room(EntryOverhead + known.values * ValueOverhead + (length - known.fixedLength) * sizeof(char16_t));
    TemplateMemory& memory = memories_[number];
    std::array<MemoryStep, TrailTemplate::MaxValues> steps;
    std::uint8_t* out = start;
    std::size_t firstNumber = FirstValues::Kept;
    if (known.values == 0) {
        *out++ = LongHeader;
        *out++ = static_cast<std::uint8_t>(number);
    } else {
        out = WriteHead(out, number, memory.First(), values.begin()[0], spare_[0], steps[0], firstNumber);
    }
    std::uint8_t* const tags = out;
    out = std::fill_n(out, known.values / 2, std::uint8_t{0});
    for (std::size_t place = 1; place < known.values; ++place) {
        const std::uint8_t tag =
            WriteLater(out, memory.Recent(place, firstNumber), values.begin()[place], spare_[place], steps[place]);
        tags[(place - 1) / 2] |= static_cast<std::uint8_t>(tag << (4 * ((place - 1) % 2)));
    }
    Learn(memory, std::span(steps.data(), known.values), firstNumber);
    used_.back() += static_cast<std::size_t>(out - start);
    lastForm_ = number;
    lastLength_ = length;
    ++count_;
}

// Applies what writing an entry found to the memory, and keeps where its values now lie for the repeat
// rule. Nothing here can fail.
void TrailStore::Learn(TemplateMemory& memory, std::span<const MemoryStep> steps, std::size_t firstNumber) noexcept {
    for (std::size_t place = 0; place < steps.size(); ++place) {
        const MemoryStep& step = steps[place];
        switch (step.kind) {
            case MemoryStep::Known:
                lastValues_[place] = memory.First().At(step.at);
                break;
            case MemoryStep::Numbered:
                memory.First().Add(spare_[place]);
                lastValues_[place] = memory.First().At(step.at);
                break;
            case MemoryStep::Unnumbered:
                lastFirst_.swap(spare_[place]);
                lastValues_[place] = lastFirst_;
                break;
            case MemoryStep::Moved:
                memory.Recent(place, firstNumber).MoveToFront(step.at);
                lastValues_[place] = memory.Recent(place, firstNumber).At(0);
                break;
            case MemoryStep::Pushed:
                memory.Recent(place, firstNumber).PushFront(spare_[place]);
                lastValues_[place] = memory.Recent(place, firstNumber).At(0);
                break;
        }
    }
}

std::vector<WideString> TrailStore::Entries() const {
    std::vector<WideString> entries;
    entries.reserve(count_);
    EntryReader reader(forms_);
    for (std::size_t block = 0; block < blocks_.size(); ++block) {
        const std::uint8_t* in = blocks_[block].get();
        const std::uint8_t* const end = in + used_[block];
        while (in < end) {
            WideString text;
            reader.Read(in, text);
            entries.push_back(std::move(text));
        }
    }
    return entries;
}

std::size_t TrailStore::StoredBytes() const {
    std::size_t bytes = 0;
    for (std::size_t used : used_) bytes += used;
    return bytes;
}

void TrailStore::Clear() {
    *this = TrailStore();
}

}  // namespace browse
