# Ports for scripts that start servers of their own beside other developers'
# (sourced by the test scripts).

# Nobody answers on the port.
port_is_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# A port nobody listens on, from a random start.
free_port() {
  local port=$((20000 + RANDOM % 20000)) tries
  for tries in $(seq 1 200); do
    if port_is_free "$port"; then echo "$port"; return 0; fi
    port=$((port + 1))
  done
  return 1
}
