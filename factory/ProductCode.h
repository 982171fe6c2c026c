// The product code kept in every sensor: its fields, the option groups of the composer with
// their letters, and the rules that compose a code from the fields and take a read code apart.
// Plain logic on texts; the composer window only shows it.
#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <span>

namespace tiltlink {

// The composer's members. Empty means nothing stored.
struct ProductCodeFields {
    QString xinghao;  // model part: the model box up to and including its first "-"
    QString cpdj;     // product grade
    QString gzwd;     // working temperature
    QString gzdy;     // working voltage
    QString fzbj;     // package
    QString wdbc;     // temperature compensation
    QString jkfs;     // interface
    QString lc;       // range
    QString scgs;     // output format
    QString scsl;     // output rate
    QString khdm;     // customer
    QString bianhao;  // number box text as typed
    QString fanxiu;   // repair mark: " " or "F"
};

using LetterMember = QString ProductCodeFields::*;

// The ten letters in the order they stand in the code.
inline constexpr std::array<LetterMember, 10> CodeLetters = {
    &ProductCodeFields::cpdj, &ProductCodeFields::gzwd, &ProductCodeFields::gzdy,
    &ProductCodeFields::fzbj, &ProductCodeFields::wdbc, &ProductCodeFields::jkfs,
    &ProductCodeFields::lc,   &ProductCodeFields::scgs, &ProductCodeFields::scsl,
    &ProductCodeFields::khdm};

struct ProductOption {
    const char* name;   // layout name, "Option1"
    const char* label;  // the text beside the option (UTF-8)
    char letter;        // stored on selection; 0: the option stores nothing
    bool atLoad;        // selected by the load step
};

struct OptionGroup {
    const char* caption;  // frame caption (UTF-8)
    LetterMember member;
    std::span<const ProductOption> options;
};

// The ten groups in the order they stand on the window (Frame1(0) to Frame1(9)): upper row
// first, left to right, then the lower row.
extern const std::array<OptionGroup, 10> OptionGroups;
inline constexpr int UpperRowGroups = 6;

// The option's label and the group's caption in the language of the interface (the tables
// keep the Chinese source texts).
QString OptionCaption(const ProductOption& option);
QString GroupCaption(const OptionGroup& group);

// Index into OptionGroups of the group that holds the code letter at position i (0..9).
int GroupOfLetter(int letterIndex);

inline const QString DefaultModelText = QStringLiteral("qv386-232-60");

// The model box up to and including its first "-"; empty when it has none.
QString ModelPart(const QString& modelBox);

// The number box formatted with the pattern "000": a text that reads as a number in full
// (blanks around it allowed) gives that number rounded to a whole one, at least three digits,
// zero-padded on the left (7 -> 007, 1234 -> 1234, -7 -> -007); any other text, the empty one
// included, is used unchanged.
QString FormatNumber000(const QString& text);

// The load step's letters: grade N, temperature E, voltage B, package O, compensation T,
// interface T, range S, format K, rate S, repair " ". The model, number and customer are kept.
void ResetForLoad(ProductCodeFields& fields);

// xinghao, the ten letters (an empty one takes no place), the date as YY-MM-DD, the number
// with "000", the repair mark.
QString ComposeProductCode(const ProductCodeFields& fields, const QDate& today);

// A code taken apart by position, counting from its first "-" (the model ends there): the
// characters that follow are the ten letters, then 8 of date, 3 of number and the repair
// mark. A piece past the end of the text is empty or shorter.
struct ProductCodeParts {
    QString xinghao;
    std::array<QString, 10> letters;
    QString date, number, fanxiu;
};
ProductCodeParts ParseProductCode(const QString& text);

}  // namespace tiltlink
