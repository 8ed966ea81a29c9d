// The local SMTP test server (peers/smtp_peer.py) and what a test reads back
// from it: it asks for the account and password it was started with, speaks
// TLS with its own certificate, and keeps every mail it accepts as a JSON file
// in its folder.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "comun/peer_process.h"

namespace ventas::comun::testing {

class SmtpPeer {
 public:
  static constexpr char kCuenta[] = "sistema@ventas.test";
  static constexpr char kClave[] = "clave-de-aplicacion";

  explicit SmtpPeer(std::string cuenta = kCuenta, std::string clave = kClave)
      : cuenta_(std::move(cuenta)),
        clave_(std::move(clave)),
        peer_("smtp_peer.py", {cuenta_, clave_}) {}

  int port() const { return peer_.port(); }
  const std::filesystem::path& folder() const { return peer_.folder(); }

  // The [correo] settings that send through this server; without trusting its
  // certificate when `confiar` is false.
  std::string ajustes(bool confiar = true) const {
    return "[correo]\nservidor = 127.0.0.1\npuerto = " + std::to_string(port()) +
           "\ncuenta = " + cuenta_ + "\nclave = " + clave_ +
           "\nca_archivo = " + (confiar ? (folder() / "cert.pem").string() : "") + "\n";
  }

  // The mails received, in order of arrival.
  std::vector<nlohmann::json> recibidos() const {
    std::vector<nlohmann::json> mails;
    for (const std::filesystem::path& archivo : archivos())
      mails.push_back(nlohmann::json::parse(read_file(archivo)));
    return mails;
  }
  std::size_t cuantos() const { return archivos().size(); }

 private:
  std::vector<std::filesystem::path> archivos() const {
    std::vector<std::filesystem::path> lista;
    for (const auto& entrada : std::filesystem::directory_iterator(folder()))
      if (entrada.path().extension() == ".json") lista.push_back(entrada.path());
    std::sort(lista.begin(), lista.end());
    return lista;
  }

  std::string cuenta_;
  std::string clave_;
  PeerProcess peer_;
};

}  // namespace ventas::comun::testing
