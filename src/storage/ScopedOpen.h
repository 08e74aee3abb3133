#pragma once

// Opens one of the data module's shared cursors or queries for one use and
// closes it however the use ends, an error included, so the next user never
// finds it positioned or half-edited by someone else.
template <class Cursor> class ScopedOpen
{
public:
    explicit ScopedOpen(Cursor& cursor) : m_cursor(cursor) { m_cursor.open(); }
    ~ScopedOpen() { m_cursor.close(); }
    ScopedOpen(const ScopedOpen&) = delete;
    ScopedOpen& operator=(const ScopedOpen&) = delete;

private:
    Cursor& m_cursor;
};
