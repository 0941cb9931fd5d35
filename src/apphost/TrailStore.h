// Compact storage for the message trail. A browse of a hosting server adds millions of entries, most of
// them the same few messages with other names and values in them ("[INFO] Trying to get 'path' property
// of 'application' element."). A message given as a template and values keeps the template's fixed texts
// once, in the store, and each entry only its template's number and its values; and a value is kept as a
// reference to a value stored before at the same place, or as what it changes in one, one byte a character
// where every character fits in one (TrailValueMemory). A hosting server's entry then takes a few bytes.
// Nothing is looked up for an entry but its template and its values among a few recent ones, and the
// last entry's text only at equal lengths. A plain text is a message of one value. The entries read back
// exactly as they were added.
//
// The bytes of one entry, in order (the names are the constants of TrailStore.cpp):
//
// | part        | bytes                       | what they hold                                                  |
// |-------------|-----------------------------|-----------------------------------------------------------------|
// | head, short | 1: 0ttfffff                 | template tt (0-3) and its numbered first value fffff (0-31)     |
// | head, long  | 1: LongHeader (0x80)        | the template and first value follow                             |
// |             | 1: template number          | 0-255, in the order the store met them; 0 is plain text         |
// |             | 1: first value's tag        | a number (0-63), or NewFirst (64) and the value as a *text*     |
// |             |                             | (absent for a template without values)                          |
// | tags        | values / 2                  | a 4-bit tag for each later value (place 1, 2): place 1 in the   |
// |             |                             | low half of the first byte, place 2 in its high half            |
// | payloads    | what each tag needs, in the | tag 0-7: none, the value is the recent one at that position;    |
// |             | order of the places         | Edited (8-11) + k: *number* prefix, *number* suffix, *text*:    |
// |             |                             | the first prefix and last suffix characters of recent value k,  |
// |             |                             | with the text between them;                                     |
// |             |                             | NewValue (12): the value as a *text*                            |
//
// A *number* is unsigned LEB128: seven bits a byte, the lowest first, the high bit set on every byte but
// the last. A *text* is the number length * 2 + wide, then its characters: one byte each when every
// character is below 0x100 (wide 0), else two bytes each, as the UTF-16 units lie in memory (wide 1). An
// entry lies whole in one block.
//
// What the writer (Add) and the reader (Entries) share, and both must keep:
// - The memory. Each template has its own TemplateMemory; a later value's recent values are those of its
//   place and of its entry's first value (its number, or FirstValues::Kept when it has none). After each
//   entry, in the order of its places: a first value met for the first time is numbered while numbers
//   are left; a later value found among the recent ones moves to the front, any other (edited or new) is
//   pushed in front. The reader replays exactly this, so an entry is decoded against the memory as the
//   writer found it, and a change to one side's steps is a change to the format.
// - The memory learns an entry only once it is written whole: the writer looks everything up first,
//   writes, then applies its steps (Learn), which cannot fail; a failed allocation leaves the store as
//   it was, and the reader never sees a half-written entry.
// - The template table: templates are numbered in the order met, plain text first, at most MaxFormsMet;
//   the reader decodes with the writer's table. A message of any further template, or whose values do
//   not fit its template, is stored as plain text.
// - A repeat of the last entry (by its text, in any form) is not stored at all, so the reader has
//   nothing to skip.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "apphost/TrailTemplate.h"
#include "apphost/TrailValueMemory.h"
#include "platform/WinTypes.h"

namespace browse {

using win::WideString;

class TrailStore {
public:
    // Appends `text` unless it equals the last entry. Raises std::bad_alloc, leaving the store as it
    // was, when memory runs out.
    void Add(std::u16string_view text);
    // The same for the message of `form` with `values` between its fixed texts.
    void Add(const TrailTemplate& form, std::initializer_list<std::u16string_view> values);

    // Every entry, in the order added.
    std::vector<WideString> Entries() const;
    std::size_t Size() const { return count_; }
    // The bytes the entries take, for tests of the compaction.
    std::size_t StoredBytes() const;
    void Clear();

    // How many templates are told apart; the messages of any more are kept as plain text.
    static constexpr std::size_t MaxFormsMet = 256;

    // A template the store has met: its fixed texts, kept, and where the template and its own lay.
    struct Form {
        const TrailTemplate* address = nullptr;
        std::array<WideString, TrailTemplate::MaxValues + 1> fixed;
        std::array<const char16_t*, TrailTemplate::MaxValues + 1> where{};
        std::size_t values = 0;
        std::size_t fixedLength = 0;

        bool Is(const TrailTemplate& form) const;
    };

    // What writing a value does to the memory once its entry is written.
    struct MemoryStep {
        enum Kind { Known, Numbered, Unnumbered, Moved, Pushed } kind = Known;
        std::size_t at = 0;  // the first value's number, or the recent value's place
    };

private:
    std::size_t FormNumber(const TrailTemplate& form);
    void Remember(std::size_t form);
    bool RepeatsLast(const Form& form, std::initializer_list<std::u16string_view> values, std::size_t length) const;
    std::uint8_t* Room(std::size_t bytes);
    void AddJoined(const TrailTemplate& form, std::initializer_list<std::u16string_view> values);
    void Learn(TemplateMemory& memory, std::span<const MemoryStep> steps, std::size_t firstNumber) noexcept;

    std::vector<Form> forms_;               // by number, in the order met; plain text first
    std::vector<TemplateMemory> memories_;  // by form number
    std::size_t count_ = 0;
    std::size_t lastForm_ = 0;
    std::array<std::u16string_view, TrailTemplate::MaxValues> lastValues_{};  // where the store keeps them
    std::size_t lastLength_ = 0;                                              // of the last entry's text
    WideString lastFirst_;                                    // the last entry's first value, when it has no number
    std::array<WideString, TrailTemplate::MaxValues> spare_;  // room for the values an entry adds to the memory
    std::array<std::size_t, 2> recentForms_{MaxFormsMet, MaxFormsMet};  // the forms met last, tried first
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::vector<std::size_t> used_;  // bytes used in each block
    std::size_t capacity_ = 0;       // of the last block
};

}  // namespace browse
