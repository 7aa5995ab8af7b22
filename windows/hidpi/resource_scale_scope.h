#pragma once
// ZnResourceScaleScope: the resource manager's picture scale mode for one
// block of code. Code that builds pictures for a double-resolution display
// opens a scope with mode 1; the mode in force before comes back when the
// block is left, by its end or by an exception. Scopes nest. Main thread
// only, like the mode itself.

class ZnResourceScaleScope {
public:
    explicit ZnResourceScaleScope(int mode);
    ~ZnResourceScaleScope();
    ZnResourceScaleScope(const ZnResourceScaleScope&) = delete;
    ZnResourceScaleScope& operator=(const ZnResourceScaleScope&) = delete;

    // Changes the mode inside the block; the mode restored at its end stays
    // the one from before the scope.
    void set(int mode);

private:
    int m_saved;
};
