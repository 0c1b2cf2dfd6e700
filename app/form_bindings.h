// The one table between the form and DesignInputs: every control, the field it holds, and how.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "design/design_inputs.h"
#include "ui_okregi.h"

namespace vz {

// The scroll bar beside an edit and the value of one of its positions; none for an edit
// without one.
struct FollowingBar {
    QScrollBar* bar = nullptr;
    double step = 1;
};

// The grid's column of a vertex's R; A1 and A2 follow it. A route of one vertex has none of
// the three: its R, A1, A2 are the fields of the single curve.
constexpr int kVertexValueColumn = 3;

// The values of one vertex that the curve's controls show: W1's in the design's own fields,
// the others' in `moreVertices`. `Field` is NumberInput or const NumberInput.
template <class Field> struct VertexFields {
    Field& radius;
    Field& a1;
    Field& a2;
    Field& arcCrossFall;
    Field& widening;
};

// The fields of vertex `i` (0-based) of `in`; W1's for an index beyond the route.
template <class Inputs> auto FieldsOfVertex(Inputs& in, std::size_t i) {
    using Field = std::remove_reference_t<decltype((in.radius))>;
    if (i == 0 || i > in.moreVertices.size())
        return VertexFields<Field>{in.radius, in.a1, in.a2, in.arcCrossFall, in.widening};
    auto& v = in.moreVertices[i - 1];
    return VertexFields<Field>{v.radius, v.a1, v.a2, v.arcCrossFall, v.widening};
}

// Hands `b` every control of the form with the field of `in` it holds, one line per control,
// by the kind of control:
//   Cell(column, row, n)         a cell of the grid "Wskazanie": a number the validation checks
//                                (a point's X or Y; of a route, a vertex's R, A1 or A2 too)
//   Edit(edit, n, bar)           an edit whose number the validation checks
//   List(combo, n)               an editable list whose number the validation checks
//   Text(edit, n, bar)           an edit whose text is read as it stands (a fallback applies)
//   Caption(label, n)            a label holding a number (p follows the design speed)
//   Station(edit, n)             an edit holding a station ("1+250,00" or "1250") the
//                                validation checks
//   Switch(box, flag, label)     a check box; `label`, when given, is enabled with it
//   Roof(roof, oneWay, flag)     a section's two radio buttons: roof profile or one-way fall
//   Shape(buttons, shape)        a slope end's four radio buttons, in the order of SlopeEnd
//   Commands(text)               the command window's text
// Reading the form passes DesignInputs, writing it const DesignInputs: the same table both
// ways, for the factory design, opening a file and undo alike. The controls of one curve (R,
// A1, A2, "Spadek na łuku", "Poszerzenie") hold the values of vertex `selected` (0-based).
template <class Inputs, class Binder>
void BindForm(Ui::TWspPlan& f, Inputs& in, Binder&& b, std::size_t selected = 0) {
    auto curve = FieldsOfVertex(in, selected);
    // The grid's rows: Punkt 1, the vertices W1 … Wn, Punkt 2.
    b.Cell(1, 1, in.point1.x);
    b.Cell(2, 1, in.point1.y);
    b.Cell(1, 2, in.vertex.x);
    b.Cell(2, 2, in.vertex.y);
    int row = 3;
    for (auto& v : in.moreVertices) {
        b.Cell(1, row, v.point.x);
        b.Cell(2, row, v.point.y);
        ++row;
    }
    b.Cell(1, row, in.point2.x);
    b.Cell(2, row, in.point2.y);
    // With more than one vertex the grid shows each vertex's R, A1, A2 beside its point
    // (kVertexValueColumn on); the selected vertex's cells hold what its controls below hold,
    // and those, read after them, count.
    if (in.VertexCount() > 1) {
        for (std::size_t i = 0; i < in.VertexCount(); ++i) {
            auto v = FieldsOfVertex(in, i);
            const int r = static_cast<int>(i) + 2;
            b.Cell(kVertexValueColumn, r, v.radius);
            b.Cell(kVertexValueColumn + 1, r, v.a1);
            b.Cell(kVertexValueColumn + 2, r, v.a2);
        }
    }
    b.Station(f.E_PikPocz, in.startStation);
    b.Edit(f.promien, curve.radius, FollowingBar{f.ScrollR, 1});
    b.Edit(f.ParametrA1, curve.a1, FollowingBar{f.ScrollA1, 1});
    b.Edit(f.ParametrA2, curve.a2, FollowingBar{f.ScrollA2, 1});

    b.List(f.VP_predkosc, in.speed);
    b.Caption(f.delta_p, in.rampGradient);
    b.List(f.param_k, in.k);
    b.List(f.param_b, in.b);
    b.Edit(f.Param_i, in.crossFall, FollowingBar{});
    b.List(f.Odsun_Hmin, in.hmin);
    b.List(f.Odsun_Hmax, in.hmax);
    b.Switch(f.CB_W2, in.useW2, nullptr);
    b.Switch(f.CB_W3, in.useW3, f.W3_Estetyki_I);
    b.Switch(f.CB_W4, in.useW4, f.W4_Estetyki_II);
    b.Switch(f.CB_W5, in.useW5, f.W5_Estetyki_III);
    b.Switch(f.CB_TylkoSprawdzajA, in.onlyCheckA, nullptr);

    b.Edit(f.Szerokosc, in.width, FollowingBar{f.ScrollSzer, 1});
    b.Edit(f.Poszerzenie, curve.widening, FollowingBar{f.ScrollPo, 0.05});

    b.Text(f.E_OdlOs, in.slopeDistance, FollowingBar{f.SB_Odl_Os, 0.5});
    b.Text(f.E_SzerS, in.slopeWidth, FollowingBar{f.SB_SzerS, 1});
    b.Text(f.E_OdlKres, in.hatchSpacing, FollowingBar{f.SB_OdlKres, 0.5});
    b.Text(f.E_SkosS, in.startSlope, FollowingBar{f.SB_SkosS, 0.5});
    b.Text(f.E_SkosK, in.endSlope, FollowingBar{f.SB_SkosK, 0.5});
    b.Switch(f.CB_WykopNasyp, in.cut, nullptr);
    b.Shape(std::array{f.RB_WGora_S, f.RB_WDol_S, f.RB_SGora_S, f.RB_Sdol_S}, in.startShape);
    b.Shape(std::array{f.RB_WGora_K, f.RB_WDol_K, f.RB_SGora_K, f.RB_Sdol_K}, in.endShape);

    b.Text(f.E_SpLuk, curve.arcCrossFall, FollowingBar{f.SB_SpLuk, 0.1});
    b.Roof(f.RB_Dasz1, f.RB_jedn1, in.before.roof);
    b.Text(f.E_Dasz1, in.before.roofFall, FollowingBar{});
    b.Text(f.E_Jedn1, in.before.oneWayFall, FollowingBar{});
    b.Roof(f.RB_Dasz2, f.RB_Jedn2, in.after.roof);
    b.Text(f.E_Dasz2, in.after.roofFall, FollowingBar{});
    b.Text(f.E_Jedn2, in.after.oneWayFall, FollowingBar{});

    b.Switch(f.siatka, in.switches.grid, nullptr);
    b.Switch(f.CB_RysujWsp, in.switches.pointCoordinates, nullptr);
    b.Switch(f.WspolLuk, in.switches.arcCoordinates, nullptr);
    b.Switch(f.PikLuk, in.switches.arcStations, nullptr);
    b.Switch(f.Obiekty, in.switches.commands, nullptr);
    b.Switch(f.CB_RysujKrawezniki, in.switches.curbs, nullptr);
    b.Switch(f.CB_RysujSkarpe, in.switches.slopes, nullptr);
    b.Switch(f.CB_RysujRampe, in.switches.ramps, nullptr);
    b.Commands(in.commands);
}

} // namespace vz
