// A real speech stack that needs no sound card, for the tests that hear the trainer:
// a PulseAudio daemon with a null sink, speech-dispatcher with espeak-ng playing into
// it and logging what it is asked, and parec recording the sink's monitor, all in a
// private XDG_RUNTIME_DIR. This process's environment then points libspeechd and
// PulseAudio's clients there. Start() says why it could not start, for a skip.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

class SoundStack {
 public:
  ~SoundStack() {
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
      (*it)->terminate();
      if (!(*it)->waitForFinished(3000)) (*it)->kill();
      (*it)->waitForFinished(3000);
    }
    for (const auto& [name, value] : savedEnvironment_)
      if (value.isNull())
        qunsetenv(name.constData());
      else
        qputenv(name.constData(), value);
  }

  // Empty when all three run; otherwise what is missing or what failed.
  QString Start() {
    for (const char* program : {"pulseaudio", "speech-dispatcher", "parec"})
      if (QStandardPaths::findExecutable(program).isEmpty()) return QString("%1 is not installed").arg(program);
    if (!QFile::exists("/usr/lib/speech-dispatcher-modules/sd_espeak-ng"))
      return "speech-dispatcher's espeak-ng module (speech-dispatcher-espeak-ng) is not installed";
    if (!dir_.isValid()) return "no temporary folder";
    root_ = dir_.path();
    QDir(root_).mkpath("run");
    QFile::setPermissions(root_ + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(root_).mkpath("conf/modules");
    QDir(root_).mkpath("log");
    QDir(root_).mkpath("home");
    QFile::copy("/etc/speech-dispatcher/modules/espeak-ng.conf", root_ + "/conf/modules/espeak-ng.conf");
    QFile conf(root_ + "/conf/speechd.conf");
    conf.open(QIODevice::WriteOnly);
    conf.write(
        "LogLevel 5\nAddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\nDefaultModule espeak-ng\n"
        "AudioOutputMethod \"pulse\"\n");
    conf.close();

    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("XDG_RUNTIME_DIR", root_ + "/run");
    env_.insert("HOME", root_ + "/home");
    env_.insert("PULSE_SERVER", "unix:" + root_ + "/run/pulse/native");
    const QString speechd = root_ + "/run/speech-dispatcher/speechd.sock";
    env_.insert("SPEECHD_ADDRESS", "unix_socket:" + speechd);

    if (!run("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--log-target=stderr",
                            "--load=module-null-sink sink_name=null", "--load=module-native-protocol-unix"}))
      return "pulseaudio did not start";
    if (!appears(root_ + "/run/pulse/native")) return "pulseaudio started but opened no socket";
    if (!run("speech-dispatcher", {"-s", "-t", "0", "-C", root_ + "/conf", "-L", root_ + "/log"}))
      return "speech-dispatcher did not start";
    if (!appears(speechd)) return "speech-dispatcher started but opened no socket";
    recording_ = root_ + "/sound.raw";
    if (!run("parec", {"-d", "null.monitor", "--raw", "--format=s16le", "--rate=16000", "--channels=1",
                       "--latency-msec=20", recording_}))
      return "parec did not start";
    for (const char* name : {"XDG_RUNTIME_DIR", "SPEECHD_ADDRESS", "PULSE_SERVER", "HOME"}) {
      savedEnvironment_.emplace_back(name, qgetenv(name));
      qputenv(name, env_.value(name).toUtf8());
    }
    return {};
  }

  // The recording's samples so far, 16 kHz mono.
  std::vector<std::int16_t> Samples() const {
    QFile file(recording_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size() / 2));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
  }
  // The loudest sample from `from` on.
  int Loudest(std::size_t from) const {
    const auto samples = Samples();
    int loudest = 0;
    for (std::size_t i = from; i < samples.size(); ++i) loudest = std::max(loudest, std::abs(int(samples[i])));
    return loudest;
  }
  QByteArray Log() const {
    QFile file(root_ + "/log/speech-dispatcher.log");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Runs `step` (which lets events through) until `done` holds, for at most `seconds`:
  // the daemons answer in their own time.
  static bool Until(const std::function<bool()>& done, const std::function<void()>& step, int seconds = 20) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > seconds * 1000) return false;
      step();
      QThread::msleep(10);
    }
    return true;
  }

 private:
  bool run(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env_);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());  // speech-dispatcher's log is its file's
    process->start(program, arguments);
    if (!process->waitForStarted(5000)) return false;
    processes_.push_back(std::move(process));
    return true;
  }
  bool appears(const QString& path) {
    return Until([&] { return QFile::exists(path) || processes_.back()->state() == QProcess::NotRunning; }, [] {},
                 10) &&
           QFile::exists(path);
  }

  QTemporaryDir dir_;
  QString root_;
  QString recording_;
  QProcessEnvironment env_;
  std::vector<std::unique_ptr<QProcess>> processes_;
  std::vector<std::pair<QByteArray, QByteArray>> savedEnvironment_;
};

}  // namespace testsupport
