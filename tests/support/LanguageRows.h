#pragma once

#include <QTest>

// One data row per language the program ships, in an int column "lcid".
inline void AddShippedLanguageRows()
{
    QTest::addColumn<int>("lcid");
    QTest::newRow("Hungarian") << 1038;
    QTest::newRow("English") << 1033;
    QTest::newRow("German") << 1031;
}
