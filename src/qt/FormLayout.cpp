/*
 * Walks a LayoutNode tree depth first and builds matching Qt layouts into a box layout.
 * addFormLayout handles one node and recurses through addChildren, while widgetFor turns each
 * control into its widget. A node whose control is null, or for which widgetFor returns null, adds
 * no widget. Each new layout or group box is added to its parent as soon as it is made, before its
 * children are filled in.
 */
#include "qt/FormLayout.h"

#include "qt/FlowLayout.h"
#include "qt/QtText.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>

namespace tav {
namespace {

    void addChildren(
        QBoxLayout& into, const LayoutNode& node, const std::function<QWidget*(Control&)>& widgetFor)
    {
        for (const LayoutNode& child : node.children)
            addFormLayout(into, child, widgetFor);
    }

} // namespace

void addFormLayout(
    QBoxLayout& into, const LayoutNode& node, const std::function<QWidget*(Control&)>& widgetFor)
{
    switch (node.kind) {
    case LayoutNode::Kind::Row: {
        auto* row = new QHBoxLayout;
        into.addLayout(row);
        addChildren(*row, node, widgetFor);
        break;
    }
    case LayoutNode::Kind::Flow: {
        auto* flow = new FlowLayout;
        into.addLayout(flow);
        // A flow places only its direct item children that have a control; child nodes of any
        // other kind are not placed.
        for (const LayoutNode& child : node.children)
            if (child.kind == LayoutNode::Kind::Item && child.control)
                if (QWidget* widget = widgetFor(*child.control))
                    flow->addWidget(widget);
        break;
    }
    case LayoutNode::Kind::Column: {
        auto* column = new QVBoxLayout;
        into.addLayout(column);
        addChildren(*column, node, widgetFor);
        break;
    }
    case LayoutNode::Kind::Group: {
        // A title is plain text: a lone "&" would become an access key.
        auto* group = new QGroupBox(toQString(node.title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The inner layout belongs to the group box, so the group's children are laid out inside
        // its frame.
        auto* inside = new QVBoxLayout(group);
        into.addWidget(group);
        addChildren(*inside, node, widgetFor);
        break;
    }
    case LayoutNode::Kind::Item:
        if (node.control)
            if (QWidget* widget = widgetFor(*node.control))
                into.addWidget(widget);
        break;
    case LayoutNode::Kind::Chart:
        // A chart takes the room its row or column has to spare.
        if (node.control)
            if (QWidget* widget = widgetFor(*node.control))
                into.addWidget(widget, 1);
        break;
    case LayoutNode::Kind::Stretch:
        into.addStretch();
        break;
    case LayoutNode::Kind::Fields: {
        auto* fields = new QFormLayout;
        // Fields keep their hinted width instead of stretching across the form.
        fields->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        into.addLayout(fields);
        for (const LayoutNode& row : node.children) {
            const auto& cells = row.children;
            // A row's first cell counts as its label when it is an item with a control.
            QWidget* label
                = !cells.empty() && cells.front().kind == LayoutNode::Kind::Item && cells.front().control
                ? widgetFor(*cells.front().control)
                : nullptr;
            // A row holding only a label spans the whole width.
            if (label && cells.size() == 1) {
                fields->addRow(label);
                continue;
            }
            auto* field = new QHBoxLayout;
            // The remaining cells, or all of them when there is no label, sit side by side in one
            // field, and each may be any node kind. A row of [Label, TextBox, Button] puts the
            // label on the left and the box and button together on the right.
            for (std::size_t i = label ? 1 : 0; i < cells.size(); ++i)
                addFormLayout(*field, cells[i], widgetFor);
            if (label)
                fields->addRow(label, field);
            else
                fields->addRow(field);
        }
        break;
    }
    }
}

} // namespace tav
