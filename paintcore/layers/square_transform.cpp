#include "paintcore/layers/square_transform.h"

#include <utility>

namespace paintcore {

namespace {

constexpr int N = kSquareSide;

template <typename P>
void MirrorRows(P* p)
{
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N / 2; ++c)
            std::swap(p[r * N + c], p[r * N + (N - 1 - c)]);
}

template <typename P>
void MirrorColumns(P* p)
{
    for (int r = 0; r < N / 2; ++r)
        for (int c = 0; c < N; ++c)
            std::swap(p[r * N + c], p[(N - 1 - r) * N + c]);
}

// Moves every pixel one step along its 4-cycle of the turn: the pixel at
// (r, c) goes to (N-1-c, r) for a clockwise turn, to (c, N-1-r) otherwise.
template <typename P>
void Turn(P* p, bool clockwise)
{
    for (int r = 0; r < N / 2; ++r) {
        for (int c = 0; c < N / 2; ++c) {
            const int a = r * N + c;
            const int b = (N - 1 - c) * N + r;
            const int d = (N - 1 - r) * N + (N - 1 - c);
            const int e = c * N + (N - 1 - r);
            // Clockwise: a -> b -> d -> e -> a.
            const P t = p[e];
            if (clockwise) {
                p[e] = p[d];
                p[d] = p[b];
                p[b] = p[a];
                p[a] = t;
            } else {
                const P first = p[a];
                p[a] = p[b];
                p[b] = p[d];
                p[d] = t;
                p[e] = first;
            }
        }
    }
}

template <typename P>
void Apply(P* p, SquareTransform how)
{
    switch (how) {
    case SquareTransform::MirrorHorizontal:
        MirrorRows(p);
        break;
    case SquareTransform::MirrorVertical:
        MirrorColumns(p);
        break;
    case SquareTransform::TurnClockwise:
        Turn(p, true);
        break;
    case SquareTransform::TurnCounterClockwise:
        Turn(p, false);
        break;
    }
}

}  // namespace

void TransformSquare(void* pixels, int bytesPerPixel, SquareTransform how)
{
    if (bytesPerPixel == 4)
        Apply(static_cast<uint32_t*>(pixels), how);
    else
        Apply(static_cast<uint8_t*>(pixels), how);
}

}  // namespace paintcore
