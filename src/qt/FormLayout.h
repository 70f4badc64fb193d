#pragma once

#include "forms/Layout.h"

#include <functional>

class QBoxLayout;
class QWidget;

namespace tav {

// Adds a form's declarative layout to a Qt layout: rows and columns become box
// layouts, groups framed boxes with their titles, items the controls' widgets
// (widgetFor makes them), stretches stretches.
void addFormLayout(
    QBoxLayout& into, const LayoutNode& node, const std::function<QWidget*(Control&)>& widgetFor);

} // namespace tav
