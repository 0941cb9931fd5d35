// Compact storage for the message trail. A browse of a hosting server adds millions of entries, most of
// them the same few messages with other names and values in them ("[INFO] Trying to get 'path' property
// of 'application' element."). A message given as a template and values keeps the template's fixed texts
// once, in the store, and each entry only its template's number and its values; and a value is kept as a
// reference to a value stored before at the same place, or as what it changes in one, one byte a character
// where every character fits in one (TrailValueMemory). A hosting server's entry then takes a few bytes.
// Nothing is looked up for an entry but its template and its values among a few recent ones, and the
// last entry's text only at equal lengths. A plain text is a message of one value. The entries read back
// exactly as they were added.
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
