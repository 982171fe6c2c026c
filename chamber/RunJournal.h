// The journal of a temperature run: where it stands (record base, address range, state, next
// pass, the segment being sampled), written beside its records whenever that changes, and a
// pointer to it in the data folder, so that after a crash, a power cut or a closed window the
// next start can take the run up again. A finished or stopped run removes both.
#pragma once
#include <QString>
#include <optional>

#include "ChamberRun.h"

namespace tiltlink {

struct JournalEntry {
    RunSnapshot run;
    int segment = 0;  // the chamber segment of the passes under way (0: none)
    QString journalPath;
};

class RunJournal {
  public:
    // dataRoot: the folder that holds the pointer to the journal of the run under way.
    explicit RunJournal(QString dataRoot) : dataRoot_(std::move(dataRoot)) {}

    // The journal file of a run: beside its records ("D:/run/t.txt" gives "D:/run/t.run").
    static QString PathFor(const QString& recordBasePath);

    // Writes the journal (whole or not at all) and the pointer; false when it cannot.
    bool Save(const RunSnapshot& run, int segment);
    void Remove();
    // The run a previous program left unfinished, if any.
    std::optional<JournalEntry> Pending() const;

  private:
    QString PointerPath() const;
    QString dataRoot_;
    QString current_;
};

// Makes the record files of an interrupted run ready to go on: each is cut back to its last
// line end (a crash leaves a piece of a line). When the pass the journal names was written
// for every address (the crash came just after it), the run goes on with the next one;
// otherwise the lines that pass left are removed and it is written again whole. Returns the
// pass to go on with, so no pass is written twice or left out.
int PrepareRecordsForResume(const RunSnapshot& run);

}  // namespace tiltlink
