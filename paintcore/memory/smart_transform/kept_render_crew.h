#pragma once
// The worker threads that the renders of smart images draw and copy on. A
// preview renders a picture at every step of a gesture: threads kept from
// one render to the next start once, and, still watching for work when the
// next render begins, take part in it at once. One render at a time has
// the kept threads; another meanwhile draws on threads of its own, as
// every render did before.

namespace paintcore {
class WorkerCrew;
}

class KeptRenderCrew {
public:
    // Takes the kept threads when no other render has them.
    KeptRenderCrew();
    ~KeptRenderCrew();
    KeptRenderCrew(const KeptRenderCrew&) = delete;
    KeptRenderCrew& operator=(const KeptRenderCrew&) = delete;

    // The kept threads, or null when this render did not get them.
    paintcore::WorkerCrew* get() const { return crew; }

    // False makes every render start threads of its own; returns the
    // setting before. Lets tests compare.
    static bool setShared(bool on);

private:
    paintcore::WorkerCrew* crew = nullptr;
};
