#pragma once

// One band of tile rows of a four-channel triangle, drawn on a thread of its
// own or, made on the caller's stack and never started, on the caller's.
// It holds plain pointers only: the shader and the prepared triangle belong
// to the drawing call, which waits for every worker before it returns, so
// workers take and drop no reference counts.

#include "foundation/threads/thread.h"
#include "paintcore/memory/resample/polygon_shader.h"

namespace paintcore {

class Resample4Thread : public kyThread::Thread {
public:
    Resample4Thread(const PolygonShader& shader, const PolygonShader::Prepared& triangle, int firstRow, int lastRow);

    // Gives the band's tiles their buffers and draws them.
    void Run();

    // Starts a worker; tests replace the starter to see a thread that cannot
    // be started.
    using Starter = kyUtil::Error (*)(kyThread::Thread& thread);
    static kyUtil::Error Start(kyThread::Thread& thread);
    static void SetStarter(Starter starter);

private:
    static void entry(void* self);

    const PolygonShader* shader;
    const PolygonShader::Prepared* triangle;
    int firstRow, lastRow;
};

}  // namespace paintcore
