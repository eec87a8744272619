#pragma once

#include <QString>

#include <optional>

// How the range dialogs show a distance or depth held in metres: the unit
// caption, the number mask and the factor from metres to the shown unit.
struct RangeUnit {
    QString caption;
    QString mask;
    double perMetre = 1;

    QString Format(double metres) const;
    // True when both show as the same text: a value typed as the dialog
    // shows shownMetres names it.
    bool ReadsAs(double metres, double shownMetres) const { return Format(metres) == Format(shownMetres); }
    // The shown text back in metres; nullopt when it is not a number.
    std::optional<double> ToMetres(const QString &text) const;
    // A span of two shown values, formatted without conversion; a null string
    // when either text is empty or not a number.
    QString Span(const QString &fromText, const QString &toText) const;
};

// Distance unit codes: 1 centimetres, 2 millimetres, any other metres.
RangeUnit DistRangeUnit(int code);

// Depth unit codes: 0 metres, 1 centimetres, 2 millimetres, 3 nanoseconds of
// two-way time at nsPerMetre (the scan's own conversion of depth to time).
// Other codes, which a marking file can carry, show metres.
RangeUnit DepthRangeUnit(int code, double nsPerMetre);
