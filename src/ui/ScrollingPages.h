#pragma once

class QWidget;

// A page of a tab widget with controls at designed places, made to scroll where the tab widget is
// lower or narrower than its controls need, instead of cutting them off. The page keeps its
// controls, in a frameless scroll area that fills it, which follows the focus; with room for the
// designed places the scroll area shows no scroll bar and every control stays where it was.
void makePageScrollable(QWidget *page);
