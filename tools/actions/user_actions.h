#pragma once
// The plain actions of the menus, marking menus, panes and dialogs that
// change the brush, the colour and the view, and the flood fill.

// Every action of this library in the action registry, under its type
// name. Safe to call more than once.
void registerUserActions();
