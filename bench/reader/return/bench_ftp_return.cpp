// Returning the 50-page 5 MB form document by FTP through the return dialog (save, sender copy,
// connection, folder walk, upload with its progress) beside the floor of one SimpleFTP::PutFile of the
// saved file, both against one pyftpdlib server on 127.0.0.1 in the same run; the save alone and the
// return's FTP client alone (its upload in progress blocks) show where the rest goes. The returns run
// within a second of each other and so share their sender name; the second run gives each its own.
#include "reader/return/cFTP.h"
#include "reader/return/frmReturn.h"

#include "bench/support/BenchForm.h"
#include "bench/support/Median.h"

#include "common/crypto/Crypto.h"
#include "common/system/FileWrite.h"
#include "common/transfer/SimpleFTP.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {

// pyftpdlib on a free port; its log goes nowhere, so a long run never stalls on a full pipe.
struct FtpServer {
    QTemporaryDir root;
    QProcess process;
    int port = 0;
    bool started = false;
    FtpServer() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        QDir().mkpath(root.path() + "/pub/veruz");
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start("/usr/bin/python3", {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(port), "-w",
                                           "-d", root.path(), "-u", "ann", "-P", "secret"});
        if (!process.waitForStarted(5000))
            return;
        for (int waited = 0; waited < 10000 && !started; waited += 100) {
            QTcpSocket s;
            s.connectToHost("127.0.0.1", static_cast<quint16>(port));
            started = s.waitForConnected(200);
            if (!started)
                QThread::msleep(100);
        }
    }
    ~FtpServer() {
        process.kill();
        process.waitForFinished(5000);
    }
};

using benchsupport::Median;

// A reader whose adapter address the run sets, so that each return can be given a sender name of its own.
struct AddressedShell : reader::DocumentShell {
    std::string mac = "00-1A-2B-3C-4D-5E";
    std::string macAddress() override { return mac; }
};

struct AddressedForm {
    AddressedShell shell;
    reader::frmDesign surface;
    reader::ActiveDocument doc{shell, surface};
    bool opened = doc.DocumentSetUp(benchform::Shared().path);
};

// `beforeEach` runs ahead of each return, untimed.
void RunFtpReturns(benchmark::State& state, reader::ActiveDocument& doc, bool opened,
                   const std::function<void()>& beforeEach) {
    benchform::Fixture& f = benchform::Shared();
    FtpServer server;
    QTemporaryDir documents;
    if (!server.started || !opened) {
        state.SkipWithError("the server did not start or the document did not open");
        return;
    }
    doc.PathOfDocument = documents.path().toStdString() + "/";
    doc.SetNameOfDocument("Survey.kwf");
    doc.ReturnFTPAddress = "127.0.0.1:" + std::to_string(server.port);
    doc.ReturnFTPUserID = "ann";
    doc.ReturnFTPPassword = "secret";
    doc.SetReturnFTPDirectory("\\pub\\veruz\\");
    std::vector<double> returns, puts, saves, clientUploads, seals, writes;
    for (auto _ : state) {
        beforeEach();
        {
            reader::frmReturn dialog(doc);
            dialog.tmr->stop(); // the channel runs here, not from the opening timer
            const auto start = std::chrono::steady_clock::now();
            if (!dialog.ReturnByFtp())
                state.SkipWithError("the return failed");
            returns.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        // The floor: the saved document in one upload, on a connection of its own.
        const std::string saved = doc.PathOfDocument + doc.NameOfDocument();
        const auto start = std::chrono::steady_clock::now();
        common::SimpleFTP ftp;
        ftp.SetPort(server.port);
        ftp.SetTimeoutMs(30000);
        if (!ftp.Connect("127.0.0.1", "ann", "secret") || !ftp.PutFile(saved, "/pub/veruz/floor.kwf", common::FtpTransferBinary))
            state.SkipWithError("the floor upload failed");
        ftp.Disconnect();
        puts.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

        const auto saveStart = std::chrono::steady_clock::now();
        if (!doc.DocumentSave(4))
            state.SkipWithError("the save failed");
        saves.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - saveStart).count());

        // Where the save goes: sealing a body of the file's size, and writing the file's bytes to disk.
        {
            std::ifstream in(saved, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string body(bytes.size() * 3 / 4, 'x');
            const auto sealStart = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(common::EncryptString(body, common::Keys().FormDocumentKey));
            seals.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - sealStart).count());
            const auto writeStart = std::chrono::steady_clock::now();
            common::WriteFileAtomically(documents.path().toStdString() + "/written.kwf", bytes);
            writes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - writeStart).count());
        }

        const auto clientStart = std::chrono::steady_clock::now();
        reader::cFTP client;
        client.SetModeActive();
        client.SetTransferBinary();
        std::string local = saved, remote = "/pub/veruz/client.kwf";
        if (!client.OpenConnection(doc.ReturnFTPAddress, "ann", "secret") || !client.FTPUploadFile(local, remote))
            state.SkipWithError("the client upload failed");
        clientUploads.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - clientStart).count());
    }
    const double ret = Median(returns), put = Median(puts);
    state.counters["return_ms"] = ret * 1e3;
    state.counters["putfile_ms"] = put * 1e3;
    state.counters["return_over_putfile"] = ret / put;
    state.counters["save_ms"] = Median(saves) * 1e3;
    // Against doing the two one after the other: below 1 where the save and the upload overlap.
    state.counters["return_over_put_and_save"] = ret / (put + Median(saves));
    // The save is the return's own work before anything moves; the rest is the transfer's share.
    state.counters["return_less_save_over_putfile"] = (ret - Median(saves)) / put;
    state.counters["client_upload_ms"] = Median(clientUploads) * 1e3;
    state.counters["seal_ms"] = Median(seals) * 1e3;
    state.counters["write_ms"] = Median(writes) * 1e3;
    state.counters["file_MB"] = static_cast<double>(f.fileSize) / 1e6;
}

// Returns that follow each other within a second share a sender name, so each replaces the copy and
// the server file of the one before.
void BM_FtpReturn(benchmark::State& state) {
    benchform::OpenedForm form;
    RunFtpReturns(state, form.doc, form.opened, [] {});
}

// Each return under a sender name of its own, as returns a second or more apart have: nothing of an
// earlier return is replaced, here or on the server.
void BM_FtpReturnNewNames(benchmark::State& state) {
    AddressedForm form;
    int run = 0;
    RunFtpReturns(state, form.doc, form.opened, [&] {
        char mac[32];
        std::snprintf(mac, sizeof mac, "00-1A-2B-3C-%02X-%02X", (run >> 8) & 0xFF, run & 0xFF);
        form.shell.mac = mac;
        ++run;
    });
}

BENCHMARK(BM_FtpReturn)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_FtpReturnNewNames)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace
