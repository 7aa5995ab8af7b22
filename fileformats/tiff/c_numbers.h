#pragma once
// Switches the calling thread to the "C" number conventions while the object
// lives; the process-wide locale is never touched, since worker threads
// read and write numbers at the same time.
#include <locale.h>
#include <clocale>

class CNumbersOnThisThread {
public:
    CNumbersOnThisThread();
    ~CNumbersOnThisThread();
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

private:
    locale_t m_previous;
};
