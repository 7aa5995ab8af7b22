#pragma once
// Whether this run may install: it can write the install scope's registry
// store and its prefix. A per-user install needs no root.
bool kycHasAdminRights();
