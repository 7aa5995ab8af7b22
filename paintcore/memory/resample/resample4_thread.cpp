/*
 * Draws a band of rows in two steps, either on a started thread, which reaches Run through the
 * static entry, or by a direct call of Run.
 */
#include "paintcore/memory/resample/resample4_thread.h"

#include "paintcore/memory/workers/worker_crew.h"

namespace paintcore {

Resample4Thread::Resample4Thread(const PolygonShader& s, const PolygonShader::Prepared& t, int first, int last)
    : kyThread::Thread(&Resample4Thread::entry, this), shader(&s), triangle(&t), firstRow(first), lastRow(last)
{}

void Resample4Thread::Run()
{
    // The buffers must exist before DrawRows writes pixels into them.
    shader->ensureRowsFilled(*triangle, firstRow, lastRow);
    shader->DrawRows(*triangle, firstRow, lastRow, true);
}

void Resample4Thread::entry(void* self) { static_cast<Resample4Thread*>(self)->Run(); }

kyUtil::Error Resample4Thread::Start(kyThread::Thread& thread) { return WorkerCrew::StartThread(thread); }

void Resample4Thread::SetStarter(Starter s) { WorkerCrew::SetThreadStarter(s); }

}  // namespace paintcore
