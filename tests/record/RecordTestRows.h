// Rows for the station record tests, with the fields that go wrong in storage: Chinese text,
// quotes, commas and line breaks, a long payload, empty fields, every kind and verdict.
#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTest>
#include <vector>

#include "RecordRow.h"
#include "StationRecord.h"

namespace tiltlink::testing {

// Gives one row for each kind, in the order of RowKinds(). The id and the chain hashes stay empty,
// since Append or the caller fills them in. The checks below pick rows by index up to 6, so they
// need at least seven kinds.
inline std::vector<record::RecordRow> SampleRows(const QString& station) {
    using record::RecordRow;
    std::vector<RecordRow> rows;
    const QStringList& kinds = record::RowKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        RecordRow r;
        r.kind = kinds[i];
        // The code repeats after three rows: rows 0 and 3 share TL2-100A, row 1 has TL2-101A. The
        // search at the end of CheckMigration relies on this.
        r.productCode = QStringLiteral("TL2-%1A").arg(100 + i % 3);
        r.address = i % 4;
        r.station = station;
        r.operatorName = i % 2 ? QStringLiteral("张工") : QStringLiteral("O'Brien, \"QA\"");
        // Day and milliseconds grow with the index, so the times differ and ascend: row 3 gets day
        // 13 and .103. The day stays valid for up to 22 kinds.
        r.utcTime =
            QStringLiteral("2026-12-%1T08:15:02.%2Z").arg(10 + i).arg(100 + i, 3, 10, QChar('0'));
        r.programVersion = QStringLiteral("0.1.0");
        r.recordFile = QStringLiteral("C:\\倾角记录数据\\标定%1.txt").arg(i);
        // 64 characters from a to f have the shape of a SHA-256 in hex but belong to no file.
        r.recordSha256 = QString(64, QChar('a' + i % 6));
        // The line break inside the note is JSON's escape, so a backslash and an n are stored, not
        // a real break.
        r.figures = QStringLiteral("{\"rms\":0.0123,\"max\":-0.05,\"note\":\"第一行\\n第二行\"}");
        r.verdict = record::RowVerdicts()[i % 3];
        // Downloads carry 1024 hex digits. The other kinds alternate between a short text and a
        // null string, so an absent payload is stored as well.
        r.payload = kinds[i] == QLatin1String("download")
                        ? QString(QByteArray(512, '\x5a').toHex())
                        : (i % 2 ? QString() : QStringLiteral("77 01 0a 00 ff"));
        r.acknowledged = kinds[i] == QLatin1String("download");
        rows.push_back(r);
    }
    return rows;
}

// Compares field by field so a failure names the field.
inline bool SameRow(const record::RecordRow& a, const record::RecordRow& b) {
    // A mismatch does not end the comparison, so one run lists each field that differs.
    bool same = true;
    // QString treats null and empty as equal, so a null field that comes back from the database as
    // empty text still matches.
    auto check = [&](const char* name, const QString& x, const QString& y) {
        if (x != y) {
            qWarning("%s differs: '%s' vs '%s'", name, qPrintable(x), qPrintable(y));
            same = false;
        }
    };
    check("id", a.id, b.id);
    check("kind", a.kind, b.kind);
    check("productCode", a.productCode, b.productCode);
    check("address", QString::number(a.address), QString::number(b.address));
    check("station", a.station, b.station);
    check("operatorName", a.operatorName, b.operatorName);
    check("utcTime", a.utcTime, b.utcTime);
    check("programVersion", a.programVersion, b.programVersion);
    check("recordFile", a.recordFile, b.recordFile);
    check("recordSha256", a.recordSha256, b.recordSha256);
    check("figures", a.figures, b.figures);
    check("verdict", a.verdict, b.verdict);
    check("payload", a.payload, b.payload);
    check("acknowledged", QString::number(a.acknowledged), QString::number(b.acknowledged));
    check("corrects", a.corrects, b.corrects);
    check("prevHash", a.prevHash, b.prevHash);
    check("hash", a.hash, b.hash);
    return same;
}

// Writes the sample rows, reads each back from a second connection and checks every field
// and the chain.
inline void CheckRoundTrip(const QString& target) {
    // The target must hold no rows yet, because the first row is expected to have no predecessor
    // and the count must equal the rows written here. A failing check returns from this function
    // only, not from the test that called it.
    std::vector<record::RecordRow> written;
    {
        // The writer is destroyed at the end of this block, so what is read back below cannot come
        // from its memory.
        record::StationRecord rec;
        QVERIFY2(rec.Open(target), qPrintable(rec.ErrorDetail()));
        for (const record::RecordRow& r : SampleRows(QStringLiteral("站 A"))) {
            const record::AppendResult a = rec.Append(r);
            QVERIFY2(a.ok, qPrintable(a.detail));
            QVERIFY(!a.row.id.isEmpty());
            QCOMPARE(a.row.prevHash, written.empty() ? QString() : written.back().hash);
            // The returned row must hash to its own hash field, which shows that the caller gets
            // the row with the values the hash was made from.
            QCOMPARE(a.row.hash, record::RowHash(a.row));
            written.push_back(a.row);
        }
    }
    record::StationRecord again;
    QVERIFY2(again.Open(target), qPrintable(again.ErrorDetail()));
    QCOMPARE(again.Count(), qint64(written.size()));
    for (const record::RecordRow& w : written) {
        const auto back = again.Row(w.id);
        QVERIFY(back);
        QVERIFY(SameRow(*back, w));
        QCOMPARE(back->payload.toUtf8(), w.payload.toUtf8());
    }
    QVERIFY(again.Verify().empty());
}

// Changes one row's figures and deletes another behind the triggers' back; Verify must name
// the changed row as edited and the row after the deleted one as a broken chain.
// `raw` is an open connection to the same database.
inline void CheckTamperFound(const QString& target, QSqlDatabase raw, bool postgres) {
    // The untouched chain is verified first, so the faults found at the end can come only from the
    // two changes made in between.
    std::vector<record::RecordRow> rows;
    {
        record::StationRecord rec;
        QVERIFY2(rec.Open(target), qPrintable(rec.ErrorDetail()));
        for (const record::RecordRow& r : SampleRows(QStringLiteral("站 T"))) {
            const auto a = rec.Append(r);
            QVERIFY(a.ok);
            rows.push_back(a.row);
        }
        QVERIFY(rec.Verify().empty());
    }
    QSqlQuery q(raw);
    // The triggers refuse both.
    QVERIFY(!q.exec(QStringLiteral("UPDATE record_rows SET verdict = '合格'")));
    QVERIFY(!q.exec(QStringLiteral("DELETE FROM record_rows")));
    // PostgreSQL has one trigger for both kinds of change, the other database one for each. They
    // have to go before the changes below can succeed.
    if (postgres) {
        QVERIFY2(q.exec(QStringLiteral("DROP TRIGGER record_rows_no_change ON record_rows")),
                 qPrintable(q.lastError().text()));
    } else {
        QVERIFY(q.exec(QStringLiteral("DROP TRIGGER record_rows_no_update")));
        QVERIFY(q.exec(QStringLiteral("DROP TRIGGER record_rows_no_delete")));
    }
    // Only the figures change and the stored hash stays. Row 3 therefore still points to a
    // matching hash, and this edit must give one fault, not a broken chain as well.
    q.prepare(QStringLiteral("UPDATE record_rows SET figures = ? WHERE id = ?"));
    q.addBindValue(QStringLiteral("{\"rms\":0.0100}"));
    q.addBindValue(rows[2].id);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    // A missing row can be named only through the one after it: row 6 still carries the hash of
    // row 5, which is gone. The row removed must therefore not be the last.
    q.prepare(QStringLiteral("DELETE FROM record_rows WHERE id = ?"));
    q.addBindValue(rows[5].id);
    QVERIFY(q.exec());

    record::StationRecord rec;
    QVERIFY(rec.Open(target));
    // Faults are expected in chain order, the edited row 2 before row 6.
    const std::vector<record::RecordFault> faults = rec.Verify();
    QCOMPARE(faults.size(), size_t(2));
    QCOMPARE(faults[0].id, rows[2].id);
    QVERIFY(faults[0].kind == record::RecordFault::Kind::EditedContent);
    QCOMPARE(faults[1].id, rows[6].id);
    QVERIFY(faults[1].kind == record::RecordFault::Kind::BrokenChain);
}

// A database made by the previous schema version, with rows in it, is brought up to date on
// open: the rows stay, verify, are queued for the server, and new rows chain on.
inline void CheckMigration(const QString& target, QSqlDatabase raw, bool postgres) {
    {
        // The third argument stops the schema one version short of the current one. The target
        // must be new, or the version check below would see what was there before.
        record::StationRecord old;
        QVERIFY2(old.Open(target, {}, record::StationRecord::kSchemaVersion - 1),
                 qPrintable(old.ErrorDetail()));
        QCOMPARE(old.SchemaVersion(), record::StationRecord::kSchemaVersion - 1);
    }
    std::vector<record::RecordRow> rows = SampleRows(QStringLiteral("旧站"));
    rows.resize(2);
    QSqlQuery q(raw);
    QString prev;
    for (record::RecordRow& r : rows) {
        // These rows bypass Append, so the id and the link to the row before are set by hand, and
        // before the hash is taken, so that it is computed from the row as it will be stored.
        r.id = record::NewRowId();
        r.prevHash = prev;
        r.hash = record::RowHash(r);
        prev = r.hash;
        q.prepare(QStringLiteral(
            "INSERT INTO record_rows (id, kind, product_code, address, station, operator_name, "
            "utc_time, program_version, record_file, record_sha256, figures, verdict, payload, "
            "acknowledged, corrects, prev_hash, hash) VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // The values must follow the order of the 17 columns above. Qt binds a null string as SQL
        // NULL, so it is replaced by empty text; the first row's prevHash is such a case.
        for (const QVariant& v :
             {QVariant(r.id), QVariant(r.kind), QVariant(r.productCode), QVariant(r.address),
              QVariant(r.station), QVariant(r.operatorName), QVariant(r.utcTime),
              QVariant(r.programVersion), QVariant(r.recordFile), QVariant(r.recordSha256),
              QVariant(r.figures), QVariant(r.verdict), QVariant(r.payload),
              QVariant(r.acknowledged ? 1 : 0), QVariant(r.corrects), QVariant(r.prevHash),
              QVariant(r.hash)})
            q.addBindValue(v.typeId() == QMetaType::QString && v.toString().isNull()
                               ? QVariant(QStringLiteral(""))
                               : v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    QVERIFY(!q.exec(QStringLiteral("SELECT COUNT(*) FROM outbox")));  // not there yet

    record::StationRecord rec;
    // Opening without a version is what triggers the upgrade.
    QVERIFY2(rec.Open(target), qPrintable(rec.ErrorDetail()));
    QCOMPARE(rec.SchemaVersion(), record::StationRecord::kSchemaVersion);
    QVERIFY(rec.Verify().empty());
    for (const record::RecordRow& r : rows) QVERIFY(SameRow(*rec.Row(r.id), r));
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM outbox")) && q.next());
    QCOMPARE(q.value(0).toInt(), postgres ? 0 : 2);  // a server has nothing to forward
    // Ends the SELECT, so that its open read cannot hold up the Append on the other connection.
    q.finish();
    record::RecordRow next = SampleRows(QStringLiteral("旧站"))[3];
    const auto a = rec.Append(next);
    QVERIFY(a.ok);
    // The first row added after the upgrade must link to the last one from before it.
    QCOMPARE(a.row.prevHash, rows.back().hash);
    QVERIFY(rec.Verify().empty());
    record::RecordQuery byCode;
    // Of the three rows, two have TL2-100A and only row 1 has TL2-101A, so exactly one must be
    // found.
    byCode.productCode = rows[1].productCode;
    QCOMPARE(rec.Find(byCode).size(), size_t(1));
}

}  // namespace tiltlink::testing
