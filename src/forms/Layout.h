#pragma once

#include "forms/Controls.h"

#include <string>
#include <vector>

namespace tav {

// Declarative layout of a form, so one generic renderer serves every form.
struct LayoutNode {
    enum class Kind { Row, Flow, Column, Group, Item, Stretch, Fields, Chart };
    // How an item reads: as it stands, as the form's heading, as the caption of
    // a numbered questionnaire item, in bold type (a label or a text box), or
    // as a paragraph (a long label wrapped to a readable width).
    enum class Style { Plain, Heading, ItemCaption, Bold, Paragraph };
    Kind kind = Kind::Column;
    std::string title; // Group: the frame's title
    Control* control = nullptr; // Item, Chart
    std::vector<LayoutNode> children;
    Style style = Style::Plain;
    int number = 0; // ItemCaption: the item's number, which its caption starts with
};

namespace layout {

    inline LayoutNode row(std::vector<LayoutNode> children)
    {
        return {LayoutNode::Kind::Row, {}, nullptr, std::move(children)};
    }
    // A row that goes on in a new line where the width runs out.
    inline LayoutNode flow(std::vector<LayoutNode> children)
    {
        return {LayoutNode::Kind::Flow, {}, nullptr, std::move(children)};
    }

    inline LayoutNode column(std::vector<LayoutNode> children)
    {
        return {LayoutNode::Kind::Column, {}, nullptr, std::move(children)};
    }
    inline LayoutNode group(std::string title, std::vector<LayoutNode> children)
    {
        return {LayoutNode::Kind::Group, std::move(title), nullptr, std::move(children)};
    }
    inline LayoutNode item(Control& control)
    {
        return {LayoutNode::Kind::Item, {}, &control, {}};
    }
    // The form's title, shown as its heading.
    inline LayoutNode heading(Control& label)
    {
        return {LayoutNode::Kind::Item, {}, &label, {}, LayoutNode::Style::Heading};
    }
    // A label or text box in bold type.
    inline LayoutNode bold(Control& control)
    {
        return {LayoutNode::Kind::Item, {}, &control, {}, LayoutNode::Style::Bold};
    }
    // A long label, such as a notice's text or an instruction, wrapped into
    // lines of a readable width, or of the form's width where it is wider.
    inline LayoutNode paragraph(Control& label)
    {
        return {LayoutNode::Kind::Item, {}, &label, {}, LayoutNode::Style::Paragraph};
    }
    // The label of questionnaire item `number`, whose caption starts with "number.".
    inline LayoutNode itemCaption(Control& label, int number)
    {
        return {LayoutNode::Kind::Item, {}, &label, {}, LayoutNode::Style::ItemCaption, number};
    }
    // Rows of a label and its field, labels aligned in one column; a row of a
    // single item spans both columns.
    inline LayoutNode fields(std::vector<LayoutNode> rows)
    {
        return {LayoutNode::Kind::Fields, {}, nullptr, std::move(rows)};
    }
    // A profile chart, drawn as large as its place allows.
    inline LayoutNode chart(ChartBox& box)
    {
        return {LayoutNode::Kind::Chart, {}, &box, {}};
    }
    inline LayoutNode stretch()
    {
        return {LayoutNode::Kind::Stretch, {}, nullptr, {}};
    }

} // namespace layout
} // namespace tav
