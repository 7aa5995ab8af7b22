#pragma once
// The frame every install page builds on: its main layout and the head
// text at the top.

class QLabel;
class QVBoxLayout;
class QWidget;

// A vertical layout "mainLayout" on the page, margins and spacing of 6.
QVBoxLayout* stpPageLayout(QWidget* page);
// The page's head text "fpHead": word-wrapped, at the top left.
QLabel* stpPageHead(QWidget* page);
