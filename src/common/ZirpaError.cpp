/*
 * Keeps the message together with a UTF-8 copy, so what() returns a pointer that lives as long as
 * the error.
 */
#include "common/ZirpaError.h"

ZirpaError::ZirpaError(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toStdString())
{
}
