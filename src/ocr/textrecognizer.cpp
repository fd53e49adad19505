// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "textrecognizer.h"

#include "iconwords.h"
#include "ocr_debug.h"
#include "screentextpicture.h"
#include "tesseractengine.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// A screen's pixels per inch at a device pixel ratio of 1.
constexpr int screenResolution = 96;

struct Block {
    QRect box;
    std::vector<QRect> lines;
};

// A part of a block read on its own.
struct Piece {
    // In pixels of the picture scaled for reading, clipped to it.
    QRect area;
    // Index into the blocks. Pieces with the same index are put together again after reading.
    size_t block = 0;
    QRect blockBox;
    int lines = 0;
};

// The layout analysis cuts a column into several blocks where the spacing of
// its lines changes: a block below another one, of much the same width,
// goes on with its text.
bool continues(const QRect &above, const QRect &below)
{
    // Negative when the two stand side by side. With columns 0 to 99 above and 10 to 59 below it
    // is 59 - 10 = 49, at least half of the narrower width of 50, so the text goes on.
    const int overlap = std::min(above.right(), below.right()) - std::max(above.left(), below.left());
    return below.top() >= above.top() && overlap >= std::min(above.width(), below.width()) / 2;
}

QRect boxAt(const tesseract::PageIterator &iterator, tesseract::PageIteratorLevel level)
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    if (!iterator.BoundingBox(level, &left, &top, &right, &bottom)) {
        return QRect();
    }
    // Tesseract's right and bottom lie one past the box, while a QRect built from two points
    // includes both corners: left 10 and right 20 become columns 10 to 19.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void setPicture(tesseract::TessBaseAPI &engine, const QImage &grey, int resolution)
{
    // One byte per pixel, so the image must be 8-bit grey. QImage pads its rows to four bytes,
    // which is why the row length is passed apart from the width: 10 pixels take 12 bytes.
    engine.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    // The resolution belongs to the image set last, so it has to follow SetImage().
    engine.SetSourceResolution(resolution);
}

// The text blocks the layout analysis finds, in reading order.
std::vector<Block> textBlocks(tesseract::TessBaseAPI &engine, const QImage &grey, int resolution)
{
    engine.SetPageSegMode(tesseract::PSM_AUTO);
    setPicture(engine, grey, resolution);
    std::vector<Block> blocks;
    // The caller owns the iterator, and it has to go before the engine does. It is null when the
    // analysis finds nothing or fails.
    std::unique_ptr<tesseract::PageIterator> iterator(engine.AnalyseLayout());
    if (!iterator || iterator->Empty(tesseract::RIL_BLOCK)) {
        return blocks;
    }
    bool more = true;
    while (more) {
        if (!tesseract::PTIsTextType(iterator->BlockType())) {
            // Pictures and rules hold no text to read.
            more = iterator->Next(tesseract::RIL_BLOCK);
            continue;
        }
        // The loop steps by lines, so a new block shows only by the iterator standing at its
        // beginning. The test for an empty list makes sure back() has a block.
        if (blocks.empty() || iterator->IsAtBeginningOf(tesseract::RIL_BLOCK)) {
            blocks.push_back({boxAt(*iterator, tesseract::RIL_BLOCK), {}});
        }
        const QRect line = boxAt(*iterator, tesseract::RIL_TEXTLINE);
        if (line.isValid()) {
            blocks.back().lines.push_back(line);
        }
        more = iterator->Next(tesseract::RIL_TEXTLINE);
    }
    blocks.erase(std::remove_if(blocks.begin(),
                                blocks.end(),
                                [](const Block &block) {
                                    return block.lines.empty();
                                }),
                 blocks.end());
    return blocks;
}

// A rectangle of a picture scaled by @p from, in the picture scaled by @p to instead.
QRect rescaled(const QRect &rect, int to, int from)
{
    if (to == from) {
        return rect;
    }
    // The inclusive right and bottom are made exclusive for scaling and inclusive again after it,
    // so that neighbouring boxes still meet. From 4 to 2, columns 10 to 19 become 5 to 9: 20 * 2 /
    // 4 - 1 = 9.
    return QRect(QPoint(rect.left() * to / from, rect.top() * to / from), QPoint((rect.right() + 1) * to / from - 1, (rect.bottom() + 1) * to / from - 1));
}

// The median keeps a few large headings from raising the result as a mean would. For an even count
// it is the upper of the two middle values: 10, 12, 14 and 40 give 14. Without lines it is 0.
int medianLineHeight(const std::vector<Block> &blocks)
{
    std::vector<int> heights;
    for (const Block &block : blocks) {
        for (const QRect &line : block.lines) {
            heights.push_back(line.height());
        }
    }
    if (heights.empty()) {
        return 0;
    }
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

// Each block in as few pieces of about as many lines as there may be in
// one, cut half way between two lines.
std::vector<Piece> pieces(const std::vector<Block> &blocks, const QRect &bounds, int margin)
{
    std::vector<Piece> result;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const Block &block = blocks[b];
        const std::vector<QRect> &lines = block.lines;
        // Rounded up, so no piece exceeds the limit: 17 lines make (17 + 7) / 8 = 3 pieces.
        const size_t count = (lines.size() + TextRecognizer::linesPerPiece - 1) / TextRecognizer::linesPerPiece;
        for (size_t k = 0; k < count; ++k) {
            // Multiplying before dividing spreads the remainder over the pieces: 17 lines in 3
            // pieces start at 0, 5 and 11, which makes 5, 6 and 6 lines. Each piece ends where the
            // next starts.
            const size_t first = k * lines.size() / count;
            const size_t end = (k + 1) * lines.size() / count;
            // The outer edges of a block get the margin, the inner ones are cut between lines.
            // With one line ending at row 20 and the next starting at 31, the upper piece ends at
            // 25 and the lower starts at 26. The added 1 keeps them from sharing a row here; when
            // the sum is even, both take the middle row.
            const int top = first == 0 ? std::min(block.box.top(), lines[first].top()) - margin : (lines[first - 1].bottom() + lines[first].top() + 1) / 2;
            const int bottom =
                end == lines.size() ? std::max(block.box.bottom(), lines[end - 1].bottom()) + margin : (lines[end - 1].bottom() + lines[end].top()) / 2;
            int left = block.box.left();
            int right = block.box.right();
            for (size_t i = first; i < end; ++i) {
                // A line's box may stick out of its block's box, so the piece is widened to hold
                // its lines whole.
                left = std::min(left, lines[i].left());
                right = std::max(right, lines[i].right());
            }
            Piece piece;
            // The margin can reach past the picture's edge; the intersection cuts it back to
            // pixels that exist.
            piece.area = QRect(QPoint(left - margin, top), QPoint(right + margin, bottom)) & bounds;
            piece.block = b;
            piece.blockBox = block.box;
            piece.lines = int(end - first);
            if (piece.area.isValid()) {
                result.push_back(piece);
            }
        }
    }
    return result;
}

// Called by Tesseract during Recognize(), where returning true asks it to stop. The pointer is the
// flag given as cancel_this, and the load is atomic because another thread may set it.
bool isCancelled(void *cancelled, int)
{
    return static_cast<const std::atomic_bool *>(cancelled)->load();
}

// The lines of one piece; false when cancelled or the engine failed.
bool readPiece(tesseract::TessBaseAPI &engine,
               const QImage &grey,
               const Piece &piece,
               int resolution,
               const std::atomic_bool &cancelled,
               QList<RecognizedLine> *lines)
{
    const QImage part = grey.copy(piece.area);
    engine.SetPageSegMode(tesseract::PSM_AUTO);
    setPicture(engine, part, resolution);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &isCancelled;
    monitor.cancel_this = const_cast<std::atomic_bool *>(&cancelled);
    // Both cases return false; the caller tells them apart by looking at the flag itself.
    if (engine.Recognize(&monitor) != 0 || cancelled) {
        return false;
    }
    std::unique_ptr<tesseract::ResultIterator> iterator(engine.GetIterator());
    // A piece without text is no failure: its list stays empty and the reading goes on.
    if (!iterator || iterator->Empty(tesseract::RIL_BLOCK)) {
        return true;
    }
    bool more = true;
    while (more) {
        if (!tesseract::PTIsTextType(iterator->BlockType()) || iterator->Empty(tesseract::RIL_WORD)) {
            more = iterator->Next(tesseract::RIL_BLOCK);
            continue;
        }
        // The walk goes symbol by symbol, and a line or word is added only where one begins. The
        // test for an empty list keeps last() valid below.
        if (lines->isEmpty() || iterator->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            float rowHeight = 0;
            float descenders = 0;
            float ascenders = 0;
            iterator->RowAttributes(&rowHeight, &descenders, &ascenders);
            RecognizedLine line;
            line.rowHeight = qRound(rowHeight);
            // The engine counts from the corner of the piece; moving the box by that corner gives
            // coordinates in the whole scaled picture, shared by all pieces.
            line.box = boxAt(*iterator, tesseract::RIL_TEXTLINE).translated(piece.area.topLeft());
            int x1 = 0;
            int y1 = 0;
            int x2 = 0;
            int y2 = 0;
            // The height half way along the baseline, which may slope: ends at 18 and 22 in a
            // piece starting at row 100 give 120. The fallback box has been moved already, so
            // nothing is added to it.
            line.baseline = iterator->Baseline(tesseract::RIL_TEXTLINE, &x1, &y1, &x2, &y2) ? piece.area.top() + (y1 + y2) / 2 : line.box.bottom();
            lines->append(line);
        }
        QList<RecognizedWord> &words = lines->last().words;
        if (words.isEmpty() || iterator->IsAtBeginningOf(tesseract::RIL_WORD)) {
            RecognizedWord word;
            // Tesseract allocates this text with new[] and leaves it to the caller, hence the
            // array form of unique_ptr.
            const std::unique_ptr<const char[]> text(iterator->GetUTF8Text(tesseract::RIL_WORD));
            word.text = QString::fromUtf8(text.get());
            word.box = boxAt(*iterator, tesseract::RIL_WORD).translated(piece.area.topLeft());
            word.confidence = iterator->Confidence(tesseract::RIL_WORD);
            words.append(word);
        }
        const std::unique_ptr<const char[]> symbol(iterator->GetUTF8Text(tesseract::RIL_SYMBOL));
        if (symbol) {
            words.last().symbols.append({QString::fromUtf8(symbol.get()), boxAt(*iterator, tesseract::RIL_SYMBOL).translated(piece.area.topLeft())});
        }
        more = iterator->Next(tesseract::RIL_SYMBOL);
    }
    return true;
}

// The lines of the pieces of each block together, and of the blocks that go on with the one above.
QList<QList<RecognizedLine>> blockLines(const std::vector<Piece> &pieces, const std::vector<QList<RecognizedLine>> &read)
{
    QList<QList<RecognizedLine>> blocks;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Compares with the piece just before, so a run of blocks below one another joins into
        // one. The first piece always opens a list, which last() relies on.
        const bool sameBlock = i > 0 && (pieces[i].block == pieces[i - 1].block || continues(pieces[i - 1].blockBox, pieces[i].blockBox));
        if (!sameBlock) {
            blocks.append(QList<RecognizedLine>());
        }
        blocks.last().append(read[i]);
    }
    return blocks;
}
}

// Tesseract takes several languages as one string joined by plus signs, such as "eng+deu". The
// same string is the detail of an EngineFailed result.
TextRecognizer::TextRecognizer(const QString &dataFolder, const QStringList &languages)
    : dataFolder(dataFolder)
    , languages(languages.join(QLatin1Char('+')))
    , threadCount(std::max(1, QThread::idealThreadCount()))
{
}

void TextRecognizer::setThreadCount(int threads)
{
    // At least one, as the calling thread reads too.
    threadCount = std::max(1, threads);
}

RecognizedPage TextRecognizer::lastPage() const
{
    return page;
}

int TextRecognizer::lastScaleFactor() const
{
    return scaleFactor;
}

TextRecognitionResult TextRecognizer::recognise(const QImage &picture, const std::atomic_bool &cancelled, const std::function<void(int)> &progress)
{
    // Cleared first, so that after a failure or a cancel lastPage() does not return the page of an
    // earlier picture.
    page = RecognizedPage();
    scaleFactor = 1;
    std::unique_ptr<tesseract::TessBaseAPI> engine = TesseractEngine::start(dataFolder, languages);
    if (!engine) {
        qCWarning(VISTREL_OCR) << "Tesseract did not start with" << languages << "in" << dataFolder;
        return TextRecognitionResult::failure(TextRecognitionResult::Outcome::EngineFailed, languages);
    }
    if (picture.isNull()) {
        return TextRecognitionResult::text(QString());
    }
    const auto report = [&progress](int percent) {
        if (progress) {
            progress(percent);
        }
    };

    QElapsedTimer timer;
    timer.start();
    // The layout is found on the picture scaled up as far as it may be, where
    // the smallest text is found too; the lines found say how far to scale
    // it up for reading.
    const QImage grey = ScreenTextPicture::grey(picture);
    const QImage largest = ScreenTextPicture::scaledUp(grey, ScreenTextPicture::largestScale);
    std::vector<Block> blocks = textBlocks(*engine, largest, screenResolution * ScreenTextPicture::largestScale);
    // The heights were measured on the enlarged picture; dividing by its scale gives the line
    // height in the original's pixels, from which the factor is chosen.
    scaleFactor = ScreenTextPicture::scaleFactor(medianLineHeight(blocks) / ScreenTextPicture::largestScale);
    const QImage scaled = scaleFactor == ScreenTextPicture::largestScale ? largest : ScreenTextPicture::scaledUp(grey, scaleFactor);
    // Grows with the picture, so the text keeps its physical size for the engine: a factor of 3
    // gives 288.
    const int resolution = screenResolution * scaleFactor;
    for (Block &block : blocks) {
        block.box = rescaled(block.box, scaleFactor, ScreenTextPicture::largestScale);
        for (QRect &line : block.lines) {
            line = rescaled(line, scaleFactor, ScreenTextPicture::largestScale);
        }
    }
    qCDebug(VISTREL_OCR) << "layout after" << timer.elapsed() << "ms";
    if (cancelled) {
        return TextRecognitionResult::failure(TextRecognitionResult::Outcome::Cancelled);
    }
    // The margin is half a line in the scaled picture, since the boxes have been rescaled by now,
    // and at least one pixel.
    const std::vector<Piece> parts = pieces(blocks, scaled.rect(), std::max(1, medianLineHeight(blocks) / 2));
    int lineCount = 0;
    for (const Piece &piece : parts) {
        lineCount += piece.lines;
    }
    qCDebug(VISTREL_OCR) << "scaled" << scaleFactor << "times:" << blocks.size() << "blocks," << lineCount << "lines in" << parts.size() << "pieces";

    report(5);

    // One slot per piece, allocated before the threads start and not resized. Each thread writes
    // only to the slots it has claimed, so the lists need no lock.
    std::vector<QList<RecognizedLine>> read(parts.size());
    std::atomic_size_t nextPiece{0};
    std::atomic_int linesRead{0};
    std::atomic_bool failed{false};
    const auto readPieces = [&](tesseract::TessBaseAPI &reader) {
        // The atomic increment hands each index to one thread. Faster threads take more pieces,
        // and a failure or cancel stops the others before their next one.
        for (size_t i = nextPiece++; i < parts.size() && !cancelled && !failed; i = nextPiece++) {
            if (!readPiece(reader, scaled, parts[i], resolution, cancelled, &read[i])) {
                failed = !cancelled;
                return;
            }
            // Reading takes the range from 5 to 100, weighted by lines: 20 of 40 lines give 5 + 47
            // = 52. Calls come from several threads and may arrive out of order.
            report(5 + 95 * (linesRead += parts[i].lines) / std::max(1, lineCount));
        }
    };
    std::vector<std::thread> helpers;
    // No more threads than pieces, less the calling one: 8 threads and 3 pieces make 2 helpers.
    // Without pieces it is -1 and the loop does not run.
    const int helperCount = std::min(threadCount, int(parts.size())) - 1;
    for (int i = 0; i < helperCount; ++i) {
        helpers.emplace_back([&] {
            // Each helper has an engine of its own, because an engine holds the state of the
            // picture it reads. If one does not start, the remaining threads take its share.
            std::unique_ptr<tesseract::TessBaseAPI> reader = TesseractEngine::start(dataFolder, languages);
            if (reader) {
                readPieces(*reader);
            }
        });
    }
    readPieces(*engine);
    // The helpers use local variables by reference and fill the lists, so they must end before the
    // results are read or the function returns.
    for (std::thread &helper : helpers) {
        helper.join();
    }
    qCDebug(VISTREL_OCR) << "read after" << timer.elapsed() << "ms";
    if (cancelled) {
        return TextRecognitionResult::failure(TextRecognitionResult::Outcome::Cancelled);
    }
    if (failed) {
        qCWarning(VISTREL_OCR) << "Tesseract failed to read a part of the picture";
        return TextRecognitionResult::failure(TextRecognitionResult::Outcome::EngineFailed, languages);
    }
    // The lists are joined in the order of the pieces, not in the order they were finished, so
    // thread timing does not change the text.
    page = RecognizedPage::fromBlocks(blockLines(parts, read));
    // Icons are left out of the returned text only; the stored page keeps them. If nothing else
    // was read, the outcome is NoText.
    return TextRecognitionResult::text(IconWords::withoutIcons(page).text());
}
