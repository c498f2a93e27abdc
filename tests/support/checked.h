// Helpers that check with QVERIFY/QCOMPARE return from themselves only; CHECKED stops the test
// function that called one as well, as if the failed check stood in it.
#pragma once

#include <QtTest>

#define CHECKED(call)                                                                               \
    do {                                                                                            \
        call;                                                                                       \
        if (QTest::currentTestFailed())                                                             \
            return;                                                                                 \
    } while (false)
