#pragma once
#include <cstddef>
#include <cstdint>

// The length a received server message must have, in one of three forms: an
// exact size, a least size, or a head of fixed size followed by a tail whose
// length the head counts (in up to three count fields of one or two bytes,
// little-endian, summed) and which must hold at least a given number of bytes.
class CSizeRule
{
public:
    enum Form : uint8_t { EXACT, AT_LEAST, COUNTED };

    // One count field of the head: its offset and width (1 or 2 bytes).
    struct COUNT
    {
        uint8_t offset;
        uint8_t width;
    };
    static const size_t kMaxCounts = 3;

    static constexpr CSizeRule Exact(size_t size) { return CSizeRule(EXACT, size); }
    static constexpr CSizeRule AtLeast(size_t size) { return CSizeRule(AT_LEAST, size); }
    // A head of head bytes with one count field; the tail holds at least
    // leastTail bytes.
    static constexpr CSizeRule Counted(size_t head, COUNT count, size_t leastTail = 0)
    {
        return CSizeRule(head, {count, {}, {}}, 1, leastTail);
    }
    // A head with three count fields whose sum is the tail's length.
    static constexpr CSizeRule Counted(size_t head, COUNT first, COUNT second, COUNT third)
    {
        return CSizeRule(head, {first, second, third}, 3, 0);
    }

    // True when a message of length bytes fits the rule. Reads only count
    // fields that lie within the message.
    bool Fits(const unsigned char* message, size_t length) const;

    Form GetForm() const { return m_form; }
    // The exact size, the least size, or the head's size.
    size_t Size() const { return m_size; }
    size_t CountFields() const { return m_counts; }
    COUNT CountField(size_t index) const { return m_count.field[index]; }
    size_t LeastTail() const { return m_leastTail; }

private:
    struct COUNTS
    {
        COUNT field[kMaxCounts];
    };
    constexpr CSizeRule(Form form, size_t size) : m_form(form), m_size(size) {}
    constexpr CSizeRule(size_t head, COUNTS counts, size_t fields, size_t leastTail)
        : m_form(COUNTED), m_size(head), m_count(counts), m_counts(fields), m_leastTail(leastTail)
    {}

    Form m_form;
    size_t m_size;
    COUNTS m_count = {};
    size_t m_counts = 0;
    size_t m_leastTail = 0;
};
