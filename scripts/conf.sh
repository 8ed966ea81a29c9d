# Reads one value from the settings file: conf_get SECTION KEY [FILE].
# Sourced by the other scripts; the file is ventas.conf unless VENTAS_CONF names another.
conf_get() {
  local section=$1 key=$2
  local file=${3:-${VENTAS_CONF:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/ventas.conf}}
  awk -v section="$section" -v key="$key" '
    /^[ \t]*[;#]/ { next }
    /^[ \t]*\[/ { gsub(/[][ \t]/, ""); current = $0; next }
    current == section {
      eq = index($0, "=")
      if (eq == 0) next
      k = substr($0, 1, eq - 1); v = substr($0, eq + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", k); gsub(/^[ \t]+|[ \t]+$/, "", v)
      if (k == key) { print v; exit }
    }' "$file"
}

# Warns on stderr when users other than the owner have any access to the
# settings file: it holds the system's passwords. conf_check_private FILE PREFIX
conf_check_private() {
  local file=$1 prefix=$2 mode
  mode=$(stat -c %a "$file" 2>/dev/null) || return 0
  if (( 8#$mode & 8#077 )); then
    echo "$prefix: warning: $file holds passwords but is open to other users (mode $mode);" \
      "make it private: chmod 600 $file (docs/settings.md)" >&2
  fi
}
