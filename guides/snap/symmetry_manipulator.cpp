/*
 * Keeps a handle's centre as its position and works out the picture's corner from it whenever the
 * picture is shown or moved.
 */
#include "guides/snap/symmetry_manipulator.h"

#include "windows/records/pen_event.h"

bool ZnSymmetryManipulator::create()
{
    if (!m_look.load(normalImageName(), overImageName(), pressedImageName()))
        return false;
    int x = 0, y = 0;
    imageOrigin(x, y);
    m_look.show(x, y);
    return true;
}

void ZnSymmetryManipulator::setPosition(int x, int y)
{
    m_centreX = x;
    m_centreY = y;
    imageOrigin(x, y);
    m_look.moveTo(x, y);
}

void ZnSymmetryManipulator::position(int& x, int& y) const
{
    x = m_centreX;
    y = m_centreY;
}

bool ZnSymmetryManipulator::hitTest(const ZnPenEvent& event) const
{
    // The event's coordinates are multiplied by its scale before being compared with the centre.
    return m_look.contains(m_centreX, m_centreY, event.x() * event.scale(), event.y() * event.scale());
}

void ZnSymmetryManipulator::imageOrigin(int& x, int& y) const
{
    // Integer halves: a picture 33 wide centred at 570 starts at 554.
    x = m_centreX - m_look.width() / 2;
    y = m_centreY - m_look.height() / 2;
}
