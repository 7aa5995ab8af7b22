#include "paintcore/memory/resample/resample4_thread.h"

#include <atomic>

namespace paintcore {

namespace {

kyUtil::Error startThread(kyThread::Thread& thread) { return thread.start(); }

std::atomic<Resample4Thread::Starter> starter{startThread};

}  // namespace

Resample4Thread::Resample4Thread(const PolygonShader& s, const PolygonShader::Prepared& t, int first, int last)
    : kyThread::Thread(&Resample4Thread::entry, this), shader(&s), triangle(&t), firstRow(first), lastRow(last)
{}

void Resample4Thread::Run()
{
    shader->ensureRowsFilled(*triangle, firstRow, lastRow);
    shader->DrawRows(*triangle, firstRow, lastRow, true);
}

void Resample4Thread::entry(void* self) { static_cast<Resample4Thread*>(self)->Run(); }

kyUtil::Error Resample4Thread::Start(kyThread::Thread& thread) { return starter.load()(thread); }

void Resample4Thread::SetStarter(Starter s) { starter.store(s ? s : startThread); }

}  // namespace paintcore
