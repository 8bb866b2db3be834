#include "CDispatchValue.h"

#include "CMissingPart.h"

CDispatchValue::CDispatchValue(uint32_t* value, const char* part, const uint16_t& code,
                               CLogFile* log)
    : m_value(value), m_part(part), m_code(code), m_log(log)
{}

void CDispatchValue::Set(uint32_t value) const
{
    if (m_value)
        *m_value = value;
    else
        CMissingPart::Report(m_log, m_code, m_part);
}
