// Finding a form's widgets by object name in tests; a missing one fails the test.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>

template <typename T>
T* Child(const QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}
