#pragma once

// Hands the paint operations the smart images they work with: creation,
// recognition, bounds, clearing and trimming.

// Installs the smart images' services for the paint operations; the first
// smart image made installs them too.
void SmartImageInstallServices();
