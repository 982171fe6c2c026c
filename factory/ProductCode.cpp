/*
 * Composes a product code from its fields and takes a read code apart again, with the option
 * tables the composer selects from. Composing joins the pieces in a fixed order and parsing cuts
 * them out by position, so a change to the order or width of a piece has to be made in both. The
 * tables stand in window order while the letters follow CodeLetters; the member pointer of a group
 * links the two, and GroupOfLetter does the lookup. The functions keep no state between calls: the
 * fields belong to the caller.
 */
#include "ProductCode.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>

namespace tiltlink {

namespace {

using F = ProductCodeFields;

// An option is known to the composer by its position in its table, and a read letter is matched
// within its own group only. A letter must therefore be unique inside a table but may recur in
// another: S stands here, in Range and in Rate. The flag at the end marks the selection at load
// and has to agree with the letter ResetForLoad stores for the same member.
constexpr ProductOption Grade[] = {
    {"Option1", QT_TRANSLATE_NOOP("ProductCode", "军品  P"), 'P', false},
    {"Option2", QT_TRANSLATE_NOOP("ProductCode", "工程机械 M"), 'M', false},
    {"Option3", QT_TRANSLATE_NOOP("ProductCode", "船舶 S"), 'S', false},
    {"Option4", QT_TRANSLATE_NOOP("ProductCode", "通用 N"), 'N', true}};
constexpr ProductOption Temperature[] = {
    {"Option5", QT_TRANSLATE_NOOP("ProductCode", "-40℃--85℃ E"), 'E', true},
    {"Option6", QT_TRANSLATE_NOOP("ProductCode", "0℃--70℃ C"), 'C', false},
    {"Option7", QT_TRANSLATE_NOOP("ProductCode", "-50℃--100℃ M"), 'M', false}};
constexpr ProductOption Voltage[] = {
    {"Option8", QT_TRANSLATE_NOOP("ProductCode", "5V  A"), 'A', false},
    {"Option9", QT_TRANSLATE_NOOP("ProductCode", "9--15V  B"), 'B', true},
    {"Option10", QT_TRANSLATE_NOOP("ProductCode", "18--30V  C"), 'C', false},
    {"Option11", QT_TRANSLATE_NOOP("ProductCode", "5V,12V兼容 D"), 'D', false},
    {"Option12", QT_TRANSLATE_NOOP("ProductCode", "±12V  F"), 'F', false},
    {"Option13", QT_TRANSLATE_NOOP("ProductCode", "电池  H"), 'H', false}};
constexpr ProductOption Package[] = {
    {"Option14", QT_TRANSLATE_NOOP("ProductCode", "封装,插头 O"), 'O', true},
    {"Option15", QT_TRANSLATE_NOOP("ProductCode", "封装,引线 A"), 'A', false},
    {"Option16", QT_TRANSLATE_NOOP("ProductCode", "无封装 B"), 'B', false}};
constexpr ProductOption Compensation[] = {
    {"Option17", QT_TRANSLATE_NOOP("ProductCode", "有补偿 T"), 'T', true},
    {"Option18", QT_TRANSLATE_NOOP("ProductCode", "无补偿 N"), 'N', false}};
// Positions count here, not the numbers in the names: Option21 is index 1 and Option20 is index 3.
constexpr ProductOption Interface[] = {
    {"Option19", QT_TRANSLATE_NOOP("ProductCode", "RS232 T"), 'T', true},
    {"Option21", QT_TRANSLATE_NOOP("ProductCode", "RS485 F"), 'F', false},
    {"Option22", QT_TRANSLATE_NOOP("ProductCode", "RS422 A"), 'A', false},
    {"Option20", QT_TRANSLATE_NOOP("ProductCode", "CAN C"), 'C', false}};
constexpr ProductOption Range[] = {
    {"Option23", QT_TRANSLATE_NOOP("ProductCode", "90  N"), 'N', false},
    {"Option24", QT_TRANSLATE_NOOP("ProductCode", "60  S"), 'S', true},
    {"Option25", QT_TRANSLATE_NOOP("ProductCode", "45  F"), 'F', false},
    {"Option26", QT_TRANSLATE_NOOP("ProductCode", "30  T"), 'T', false},
    {"Option27", QT_TRANSLATE_NOOP("ProductCode", "15  O"), 'O', false},
    {"Option28", QT_TRANSLATE_NOOP("ProductCode", "8  E"), 'E', false}};
constexpr ProductOption Format[] = {
    {"Option29", QT_TRANSLATE_NOOP("ProductCode", "HEX格式 H"), 'H', false},
    {"Option30", QT_TRANSLATE_NOOP("ProductCode", "PR格式 P"), 'P', false},
    {"Option31", QT_TRANSLATE_NOOP("ProductCode", "ASCII格式 A"), 'A', false},
    {"Option32", QT_TRANSLATE_NOOP("ProductCode", "H,P转换 K"), 'K', true},
    {"Option33", QT_TRANSLATE_NOOP("ProductCode", "模拟 V"), 'V', false},
    {"Option34", QT_TRANSLATE_NOOP("ProductCode", "电流 I"), 'I', false}};
constexpr ProductOption Rate[] = {
    {"Option35", QT_TRANSLATE_NOOP("ProductCode", "标准 S"), 'S', true},
    {"Option36", QT_TRANSLATE_NOOP("ProductCode", "快速 A"), 'A', false},
    {"Option37", QT_TRANSLATE_NOOP("ProductCode", "慢速 D"), 'D', false}};
// No customer is selected at load; "其他" stores nothing, so the last letter stays.
constexpr ProductOption Customer[] = {
    {"Option38", QT_TRANSLATE_NOOP("ProductCode", "客户甲 S"), 'S', false},
    {"Option39", QT_TRANSLATE_NOOP("ProductCode", "客户乙 X"), 'X', false},
    {"Option40", QT_TRANSLATE_NOOP("ProductCode", "客户丙 H"), 'H', false},
    {"Option41", QT_TRANSLATE_NOOP("ProductCode", "客户丁 Z"), 'Z', false},
    {"Option43", QT_TRANSLATE_NOOP("ProductCode", "客户戊 L"), 'L', false},
    {"Option42", QT_TRANSLATE_NOOP("ProductCode", "其他"), 0, false}};

}  // namespace

// Each member that CodeLetters lists has exactly one group here, which GroupOfLetter relies on.
// The position in this array is also the group number that Select and Selected use, so moving a
// row renumbers the group for the callers.
const std::array<OptionGroup, 10> OptionGroups = {{
    {QT_TRANSLATE_NOOP("ProductCode", "产品等级"), &F::cpdj, Grade},
    {QT_TRANSLATE_NOOP("ProductCode", "封装形式"), &F::fzbj, Package},
    {QT_TRANSLATE_NOOP("ProductCode", "温度补偿"), &F::wdbc, Compensation},
    {QT_TRANSLATE_NOOP("ProductCode", "接口"), &F::jkfs, Interface},
    {QT_TRANSLATE_NOOP("ProductCode", "输出速率"), &F::scsl, Rate},
    {QT_TRANSLATE_NOOP("ProductCode", "工作温度"), &F::gzwd, Temperature},
    {QT_TRANSLATE_NOOP("ProductCode", "量程"), &F::lc, Range},
    {QT_TRANSLATE_NOOP("ProductCode", "工作电压"), &F::gzdy, Voltage},
    {QT_TRANSLATE_NOOP("ProductCode", "输出格式"), &F::scgs, Format},
    {QT_TRANSLATE_NOOP("ProductCode", "客户"), &F::khdm, Customer},
}};

// Turns a position in the code into a window group by comparing member pointers. Letter 1 is gzwd,
// which is the sixth row of OptionGroups, so the result is 5. An index outside 0..9 makes at()
// throw.
int GroupOfLetter(int letterIndex) {
    const LetterMember m = CodeLetters.at(static_cast<std::size_t>(letterIndex));
    for (std::size_t g = 0; g < OptionGroups.size(); ++g)
        if (OptionGroups[g].member == m) return static_cast<int>(g);
    // Not reached with the present tables. Store uses the result as an index, so a letter added to
    // CodeLetters needs a group as well.
    return -1;
}

QString ModelPart(const QString& modelBox) {
    // Only the first dash counts: "qv386-232-60" gives "qv386-". The dash is kept because
    // ParseProductCode finds the end of the model by it.
    const qsizetype dash = modelBox.indexOf(QLatin1Char('-'));
    return dash < 0 ? QString() : modelBox.left(dash + 1);
}

QString FormatNumber000(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?\s*$)"));
    if (!number.match(text).hasMatch()) return text;
    QString digits = text.trimmed();
    digits.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    // 2.5 gives 3 and so "003"; rounding halves to even would give 2.
    const double rounded = std::round(digits.toDouble(&ok));  // halves away from zero
    // An exponent too large for a double, as in "1e999", passes the pattern but fails here, and
    // the typed text is used unchanged.
    if (!ok || !std::isfinite(rounded)) return text;
    // Padding the absolute value and adding the sign afterwards keeps the zeros behind the minus.
    // -0.4 rounds to a negative zero, which is not below 0, so it gives "000" without a sign.
    const QString body = QString::number(std::abs(rounded), 'f', 0).rightJustified(3, u'0');
    return rounded < 0 ? QLatin1Char('-') + body : body;
}

// These letters must match the options flagged atLoad, because LoadIfNeeded takes the selection
// from the tables and the stored letters from here.
void ResetForLoad(ProductCodeFields& f) {
    f.cpdj = QStringLiteral("N");
    f.fzbj = QStringLiteral("O");
    f.wdbc = QStringLiteral("T");
    f.jkfs = QStringLiteral("T");
    f.scsl = QStringLiteral("S");
    f.gzwd = QStringLiteral("E");
    f.lc = QStringLiteral("S");
    f.gzdy = QStringLiteral("B");
    f.scgs = QStringLiteral("K");
    // A blank rather than an empty text, so that the mark keeps its place at the end of the code.
    f.fanxiu = QStringLiteral(" ");
}

QString ComposeProductCode(const ProductCodeFields& f, const QDate& today) {
    // The model brings its own dash from ModelPart, so no separator is added before the letters.
    QString code = f.xinghao;
    for (const LetterMember m : CodeLetters) code += f.*m;
    code += today.toString(QStringLiteral("yy-MM-dd"));
    code += FormatNumber000(f.bianhao);
    code += f.fanxiu;
    return code;
}

// With "qv386-" in front, p is 6: the letters are characters 6 to 15, the date 16 to 23, the
// number 24 to 26 and the repair mark 27. Nothing is checked for meaning, and mid() past the end
// gives an empty text, so a short code needs no special case.
ProductCodeParts ParseProductCode(const QString& text) {
    ProductCodeParts parts;
    const qsizetype p = text.indexOf(QLatin1Char('-')) + 1;  // 0 without a dash
    parts.xinghao = text.left(p);
    for (std::size_t i = 0; i < parts.letters.size(); ++i)
        parts.letters[i] = text.mid(p + static_cast<qsizetype>(i), 1);
    parts.date = text.mid(p + 10, 8);
    parts.number = text.mid(p + 18, 3);
    parts.fanxiu = text.mid(p + 21, 1);
    return parts;
}

// Translated at each call, so a caption follows the translator installed at that moment. The
// context must stay the one used in the QT_TRANSLATE_NOOP marks, or the lookup falls back to the
// Chinese source text.
QString OptionCaption(const ProductOption& option) {
    return QCoreApplication::translate("ProductCode", option.label);
}

QString GroupCaption(const OptionGroup& group) {
    return QCoreApplication::translate("ProductCode", group.caption);
}

}  // namespace tiltlink
