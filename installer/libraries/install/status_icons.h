#pragma once
// The picture of a handler's install state in the component and install
// lists; 6 is a freshly listed row.
#include <QString>

QString stpStatusImageName(int status);
