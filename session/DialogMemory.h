// The file last chosen in each common file dialog of the window. A dialog keeps its file
// between presses, and several buttons share one dialog: whatever button chose the file, the
// next record line or calculation of that tab reads it from here.
#pragma once
#include <QString>
#include <array>

namespace tiltlink {

enum class CommonDialog {
    Precision,   // CommonDialog1: precision tab, temperature run and check
    Orthogonal,  // CommonDialog2: zero-plane and orthogonal tab
};

class DialogMemory {
  public:
    const QString& File(CommonDialog d) const { return files_[Index(d)]; }
    void Remember(CommonDialog d, const QString& file) { files_[Index(d)] = file; }

  private:
    static std::size_t Index(CommonDialog d) { return static_cast<std::size_t>(d); }
    std::array<QString, 2> files_;
};

}  // namespace tiltlink
