#pragma once
/// Text and bytes members of records, which keep "absent" apart from "empty"
/// because the wire does: an absent member is not written, an empty one is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Core
{

class RecordText
{
public:
    RecordText() = default;
    RecordText(std::string text) : m_text(std::move(text)), m_present(true) {}
    RecordText(std::string_view text) : m_text(text), m_present(true) {}
    RecordText(const char* text) : m_text(text), m_present(true) {}

    bool IsAbsent() const { return !m_present; }
    bool empty() const { return m_text.empty(); }
    const std::string& str() const { return m_text; }
    operator std::string_view() const { return m_text; }
    const char* c_str() const { return m_text.c_str(); }

    /// Sets the text, making it present.
    void Set(std::string text)
    {
        m_text = std::move(text);
        m_present = true;
    }
    void Reset()
    {
        m_text.clear();
        m_present = false;
    }

    friend bool operator==(const RecordText& a, const RecordText& b)
    {
        return a.m_present == b.m_present && a.m_text == b.m_text;
    }
    friend bool operator==(const RecordText& a, std::string_view b) { return a.m_text == b; }
    friend bool operator==(const RecordText& a, const char* b) { return a.m_text == b; }

private:
    std::string m_text;
    bool m_present = false;
};

/// A bytes member: absent, or present with possibly no bytes.
using RecordBytes = std::optional<std::vector<std::uint8_t>>;

} // namespace Core
