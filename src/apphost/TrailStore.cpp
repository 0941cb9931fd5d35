#include "apphost/TrailStore.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace browse {
namespace {

// An entry is its template's number, then each value: a byte saying whether its characters are kept one
// byte each or two, its length and its characters.
enum ValueKind : std::uint8_t { Narrow, Wide };
constexpr std::size_t BlockBytes = 256 * 1024;
constexpr std::size_t MaxForms = TrailStore::MaxFormsMet;
// A number takes at most this many bytes.
constexpr std::size_t NumberBytes = 10;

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

// Narrows `text` into `out`, four characters at a time; false when a character does not fit in a byte
// (what was written then is of no use).
bool NarrowInto(std::u16string_view text, std::uint8_t* out) {
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t units;
        std::memcpy(&units, text.data() + i, sizeof units);
        if ((units & 0xFF00FF00FF00FF00ull) != 0) return false;
        units = (units | units >> 8) & 0x0000FFFF0000FFFFull;
        units = (units | units >> 16) & 0x00000000FFFFFFFFull;
        const auto bytes = static_cast<std::uint32_t>(units);
        std::memcpy(out + i, &bytes, sizeof bytes);
    }
    for (; i < text.size(); ++i) {
        if (text[i] >= 0x100) return false;
        out[i] = static_cast<std::uint8_t>(text[i]);
    }
    return true;
}

// Writes `text` at `out`: its kind, its length, and its characters, narrowed when they all fit in a byte.
std::uint8_t* PutValue(std::uint8_t* out, std::u16string_view text) {
    std::uint8_t* kind = out;
    out = PutNumber(out + 1, text.size());
    if (NarrowInto(text, out)) {
        *kind = Narrow;
        return out + text.size();
    }
    *kind = Wide;
    std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
    return out + text.size() * sizeof(char16_t);
}

// Reads one value from `in` onto the end of `text`.
const std::uint8_t* AppendValue(const std::uint8_t* in, WideString& text) {
    const std::uint8_t kind = *in++;
    const std::size_t length = GetNumber(in);
    for (std::size_t i = 0; i < length; ++i) {
        if (kind == Wide) {
            char16_t unit;
            std::memcpy(&unit, in, sizeof unit);
            in += sizeof unit;
            text += unit;
        } else {
            text += static_cast<char16_t>(*in++);
        }
    }
    return in;
}

// Reads the entry at `in` into `text`; returns where the next entry begins.
const std::uint8_t* ReadEntry(const std::uint8_t* in, const std::vector<TrailStore::Form>& forms, WideString& text) {
    const TrailStore::Form& form = forms[*in++];
    text.clear();
    for (std::size_t i = 0; i < form.values; ++i) {
        text += form.fixed[i];
        in = AppendValue(in, text);
    }
    text += form.fixed[form.values];
    return in;
}

// A run of characters of a text given in pieces: a fixed text, a value of a message, or a value as
// stored, one byte a character or two (at any address).
struct Piece {
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;  // in characters
    bool narrow = false;
};

// The pieces of one message: its fixed texts and the values between them.
using Pieces = std::array<Piece, 2 * TrailTemplate::MaxValues + 1>;

Piece WidePiece(std::u16string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), false};
}

char16_t CharAt(const Piece& piece, std::size_t at) {
    if (piece.narrow) return piece.bytes[at];
    char16_t unit;
    std::memcpy(&unit, piece.bytes + at * sizeof unit, sizeof unit);
    return unit;
}

bool SameRun(const Piece& a, std::size_t aAt, const Piece& b, std::size_t bAt, std::size_t length) {
    if (!a.narrow && !b.narrow)
        return std::memcmp(a.bytes + aAt * sizeof(char16_t), b.bytes + bAt * sizeof(char16_t),
                           length * sizeof(char16_t)) == 0;
    for (std::size_t i = 0; i < length; ++i)
        if (CharAt(a, aAt + i) != CharAt(b, bAt + i)) return false;
    return true;
}

// Whether two texts of the same length, each given in pieces that may split it anywhere, are equal; read
// where they lie, so that texts that differ early cost little.
bool SameText(std::span<const Piece> a, std::span<const Piece> b) {
    std::size_t ai = 0, aAt = 0, bi = 0, bAt = 0;
    for (;;) {
        while (ai < a.size() && aAt == a[ai].length) ++ai, aAt = 0;
        while (bi < b.size() && bAt == b[bi].length) ++bi, bAt = 0;
        if (ai == a.size() || bi == b.size()) return ai == a.size() && bi == b.size();
        const std::size_t length = std::min(a[ai].length - aAt, b[bi].length - bAt);
        if (!SameRun(a[ai], aAt, b[bi], bAt, length)) return false;
        aAt += length;
        bAt += length;
    }
}

// The pieces of the entry at `in`; returns how many.
std::size_t EntryPieces(const std::uint8_t* in, const std::vector<TrailStore::Form>& forms, Pieces& pieces) {
    const TrailStore::Form& form = forms[*in++];
    std::size_t count = 0;
    for (std::size_t i = 0; i < form.values; ++i) {
        pieces[count++] = WidePiece(form.fixed[i]);
        const bool narrow = *in++ == Narrow;
        const std::size_t length = GetNumber(in);
        pieces[count++] = {in, length, narrow};
        in += narrow ? length : length * sizeof(char16_t);
    }
    pieces[count++] = WidePiece(form.fixed[form.values]);
    return count;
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
    forms_.push_back(std::move(known));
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
    // Add passes only messages that fit their template, so no value is left out here.
    const std::size_t valueCount = std::min(values.size(), TrailTemplate::MaxValues);
    Pieces message;
    std::size_t count = 0;
    for (std::size_t i = 0; i < valueCount; ++i) {
        message[count++] = WidePiece(form.fixed[i]);
        message[count++] = WidePiece(values.begin()[i]);
    }
    message[count++] = WidePiece(form.fixed[valueCount]);
    Pieces last;
    const std::size_t lastCount = EntryPieces(last_, forms_, last);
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
    // The number, then for each value its kind, its length and its characters at two bytes each.
    std::uint8_t* const start = Room(1 + known.values * (1 + NumberBytes) + (length - known.fixedLength) * 2);
    std::uint8_t* out = start;
    *out++ = static_cast<std::uint8_t>(number);
    for (std::u16string_view value : values) out = PutValue(out, value);
    used_.back() += static_cast<std::size_t>(out - start);
    last_ = start;
    lastLength_ = length;
    ++count_;
}

std::vector<WideString> TrailStore::Entries() const {
    std::vector<WideString> entries;
    entries.reserve(count_);
    for (std::size_t block = 0; block < blocks_.size(); ++block) {
        const std::uint8_t* in = blocks_[block].get();
        const std::uint8_t* const end = in + used_[block];
        while (in < end) {
            WideString text;
            in = ReadEntry(in, forms_, text);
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
