#pragma once

class Database;

// One change made of several statements: begun when constructed, rolled back
// when destroyed unless committed, so an error or an early return leaves the
// diary exactly as it was. Inside an open transaction (the settings dialog's)
// it becomes a savepoint of that one.
class Transaction
{
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& m_db;
    bool m_open = true;
};
