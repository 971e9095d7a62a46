# Ports for scripts that start servers of their own beside other developers'
# (sourced by the test scripts).

# Nobody answers on the port.
port_is_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The first port the system gives outgoing connections their own end from
# (32768 unless set otherwise).
outgoing_ports_start() {
  local start _
  read -r start _ </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null && [[ $start =~ ^[0-9]+$ ]] \
    && echo "$start" || echo 32768
}

# A port nobody listens on, from a random start, below the ports of outgoing
# connections with room for the 512 a caller may use above it: any connection
# of the suite's other entries may take one of those as its own end between a
# check and a server's bind (ports-held.sh once found its entry a port
# further than it should).
free_port() {
  local ceiling span port tries
  ceiling=$(($(outgoing_ports_start) - 1024))
  span=$((ceiling - 20000))
  ((span >= 1000)) || span=20000
  port=$((20000 + RANDOM % span))
  for tries in $(seq 1 200); do
    if port_is_free "$port"; then echo "$port"; return 0; fi
    port=$((port + 1))
  done
  return 1
}
