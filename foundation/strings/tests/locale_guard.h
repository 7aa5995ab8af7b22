#pragma once
// Switches the process to a named locale for one test and back afterwards.
// Each test runs in its own process, so nothing leaks into other tests.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

class LocaleGuard {
public:
    explicit LocaleGuard(const char* name)
    {
        m_previous = std::setlocale(LC_ALL, nullptr);
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleGuard() { std::setlocale(LC_ALL, m_previous.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_previous;
    bool m_ok;
};

// The locales scripts/install-deps generates.
constexpr const char* Latin1Locale = "en_US.ISO-8859-1";
constexpr const char* Utf8Locale = "C.UTF-8";
