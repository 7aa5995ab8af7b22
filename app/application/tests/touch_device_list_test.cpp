/*
 * Runs the list with fake devices that append each call to one string, so the exact order of start
 * (+), stop (-) and deletion (~) can be compared.
 */
#include "app/application/touch_device_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_events;

// A device named by one letter; upper case starts, lower case refuses.
template <char Name>
class FakeDevice : public ZnTouchDevice {
public:
    ~FakeDevice() override { g_events += std::string("~") + Name; }
    bool start() override
    {
        g_events += std::string("+") + Name;
        return Name >= 'A' && Name <= 'Z';
    }
    void stop() override { g_events += std::string("-") + Name; }
};

template <char Name>
ZnTouchDevice* make()
{
    return new FakeDevice<Name>;
}

ZnTouchDevice* cannotBeMade() { return nullptr; }

TEST(TouchDeviceList, FirstDeviceThatStartsIsTheOneInUse)
{
    struct Case {
        std::vector<ZnTouchDeviceList::Maker> makers;
        const char* events;
    };
    // In the first case P starts, so T is never started, yet it is still stopped and deleted. In
    // the second, p refuses and T is tried next. A maker that gives null adds no device.
    const Case cases[] = {
        {{&make<'P'>, &make<'T'>}, "+P-P~P-T~T"},
        {{&make<'p'>, &make<'T'>}, "+p+T-p~p-T~T"},
        {{&cannotBeMade, &make<'t'>}, "+t-t~t"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        g_events.clear();
        ZnTouchDeviceList list;
        list.setDeviceMakers(c.makers);
        list.startDevices();
        list.stopDevices();
        EXPECT_EQ(list.deviceCount(), 0u);
        EXPECT_EQ(g_events, c.events);
    }
}

}  // namespace
