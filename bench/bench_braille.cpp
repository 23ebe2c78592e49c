// Braille display latency: from a caret move in a review-like memo to the
// display's receipt of the new line, through the real brltty server and its
// virtual driver (a private server and our fake display; brltty must be
// installed). What it measures includes the server's rendering and its
// write to the display, so it bounds the server's own receipt from above.
#include "braille_display/braille_output.h"
#include "braille_display/brlapi_link.h"

#include "fake_braille_display.h"
#include "private_brltty.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (BrlttyProgram().isEmpty()) {
        std::fprintf(stderr, "brltty is not installed: braille latency not measured\n");
        return 0;
    }
    FakeBrailleDisplay display(40);
    PrivateBrltty server(display.port());
    if (!display.WaitForConnection() ||
        display.WaitForFrame(0, [](const auto&) { return true; }) < 0) {
        std::fprintf(stderr, "brltty did not start:\n%s\n", qPrintable(server.Log()));
        return 1;
    }
    server.UseForBrlapi();

    QDialog dialog;
    auto* memo = new QPlainTextEdit(&dialog);
    memo->setReadOnly(true);
    QStringList rows;
    for (int i = 0; i < 24; ++i)
        rows << QStringLiteral("řádek %1 obrazovky, text hry").arg(i + 1);
    memo->setPlainText(rows.join(QLatin1Char('\n')));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    memo->setFocus();
    QCoreApplication::processEvents();

    BrailleOutput output(std::make_unique<BrlapiLink>(0, std::chrono::milliseconds(200)));
    if (display.WaitForFrame(0, [&](const auto& f) { return Trimmed(f.text) == rows[0]; }) < 0) {
        std::fprintf(stderr, "the display never showed the first line\n");
        return 1;
    }

    const int runs = 100;
    std::vector<double> ms;
    for (int i = 1; i <= runs; ++i) {
        const int line = i % 24;
        const int mark = display.frames().size();
        QTextCursor caret = memo->textCursor();
        const qint64 start = display.clock().nsecsElapsed();
        caret.setPosition(memo->document()->findBlockByNumber(line).position());
        memo->setTextCursor(caret);
        const int got = display.WaitForFrame(
            mark, [&](const auto& f) { return Trimmed(f.text) == rows[line] && f.cursor == 0; });
        if (got < 0) {
            std::fprintf(stderr, "line %d never arrived\n", line + 1);
            return 1;
        }
        ms.push_back((display.frames()[got].receivedNs - start) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("review caret move -> new line on the display (brltty -b vr): median %.2f ms, "
                "p95 %.2f ms (%d moves)\n",
                ms[ms.size() / 2], ms[ms.size() * 95 / 100], runs);
    return 0;
}
