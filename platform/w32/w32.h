#pragma once
// The whole Win32-shaped layer in one include.

#include "platform/w32/classes.h"
#include "platform/w32/constants.h"
#include "platform/w32/default_procedure.h"
#include "platform/w32/input.h"
#include "platform/w32/message_queue.h"
#include "platform/w32/messages.h"
#include "platform/w32/painting.h"
#include "platform/w32/pointer.h"
#include "platform/w32/process.h"
#include "platform/w32/screen.h"
#include "platform/w32/timers.h"
#include "platform/w32/types.h"
#include "platform/w32/windows.h"
