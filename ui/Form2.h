// The path window of the temperature compensation, "温度补偿文件路径": five record file paths.
// It does not block the main window; "确定" hands the five texts over and closes it, "取消"
// closes it. Opened afresh, its boxes are empty and all enabled.
#pragma once
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tiltlink::ui {

class Form2 : public QWidget {
    Q_OBJECT
  public:
    explicit Form2(std::function<void(const std::array<QString, 5>&)> confirmed,
                   QWidget* parent = nullptr);

    std::array<QLabel*, 5> Label{};    // Label1..Label5
    std::array<QLineEdit*, 5> Text{};  // Text1..Text5
    QPushButton* Command1 = nullptr;   // 确定
    QPushButton* Command2 = nullptr;   // 取消

  private:
    std::function<void(const std::array<QString, 5>&)> confirmed_;
};

}  // namespace tiltlink::ui
