#!/usr/bin/env bash
# Sealed network namespaces for the helper's integration test:
#
#   <prefix>-g (guest)   veth0 10.98.0.2/24  <->  veth1 10.98.0.1/24
#                                                 <prefix>-c (client)
#                                                 veth0 10.99.0.2/24, fd99::2/64
#                        <prefix>-p (peer)   <->  veth0 10.99.0.1/24, fd99::1/64
#
# They have no link to any other namespace. The client's default route
# points at the peer, which owns 203.0.113.1 (the tunnel endpoint, reachable
# only through that default route) and 198.51.100.1 (a host "behind" the
# tunnel that answers only what arrives through the tunnel). The peer runs
# wireguard-go on tvkpeer0 (10.100.0.1/24, UDP 51820 on both families) and
# accepts the client key for 10.100.0.2/32.
#
# The guest stands for a container or virtual machine on the client: the
# client forwards its traffic and masquerades it, as container hosts do.
#
#   netns_pair.sh up   PREFIX WORKDIR   creates it; writes WORKDIR/client.key,
#                                       client.pub, peer.pub, peer.pid
#   netns_pair.sh down PREFIX WORKDIR   removes processes and namespaces
set -euo pipefail

action=${1:?up|down}
prefix=${2:?namespace prefix}
workdir=${3:?work directory}
client="${prefix}-c"
peer="${prefix}-p"
guest="${prefix}-g"

down() {
    # Processes still inside the namespaces are ours (the peer daemon, a
    # helper left by a failed test): end them by id before the namespaces go.
    for ns in "$client" "$peer" "$guest"; do
        if ip netns list | grep -qw "$ns"; then
            for pid in $(ip netns pids "$ns" 2>/dev/null); do
                kill "$pid" 2>/dev/null || true
            done
        fi
    done
    if [ -f "$workdir/peer.pid" ]; then
        kill "$(cat "$workdir/peer.pid")" 2>/dev/null || true
        rm -f "$workdir/peer.pid"
    fi
    sleep 0.2
    for ns in "$client" "$peer" "$guest"; do
        ip netns del "$ns" 2>/dev/null || true
    done
    rm -f /var/run/wireguard/tvkpeer0.sock
}

up() {
    mkdir -p "$workdir"
    ip netns add "$client"
    ip netns add "$peer"
    # Created inside the client namespace with its other end put straight
    # into the peer namespace: the pair never appears in the root namespace.
    ip -n "$client" link add veth0 type veth peer name veth0 netns "$peer"
    ip -n "$client" link set lo up
    ip -n "$peer" link set lo up
    ip -n "$client" address add 10.99.0.2/24 dev veth0
    ip -n "$peer" address add 10.99.0.1/24 dev veth0
    ip -n "$client" link set veth0 up
    ip -n "$peer" link set veth0 up
    ip -n "$client" route add default via 10.99.0.1
    ip -n "$client" address add fd99::2/64 dev veth0 nodad
    ip -n "$peer" address add fd99::1/64 dev veth0 nodad
    ip -n "$peer" address add 203.0.113.1/32 dev lo
    ip -n "$peer" address add 198.51.100.1/32 dev lo
    # The host behind the tunnel is reached only through it: a route around
    # the tunnel shows as lost packets.
    echo 'table inet peer_filter {
        chain input {
            type filter hook input priority filter; policy accept;
            ip daddr 198.51.100.1 iifname != { "lo", "tvkpeer0" } drop
        }
    }' | ip netns exec "$peer" nft -f -

    ip netns add "$guest"
    ip -n "$client" link add veth1 type veth peer name veth0 netns "$guest"
    ip -n "$guest" link set lo up
    ip -n "$client" address add 10.98.0.1/24 dev veth1
    ip -n "$guest" address add 10.98.0.2/24 dev veth0
    ip -n "$client" link set veth1 up
    ip -n "$guest" link set veth0 up
    ip -n "$guest" route add default via 10.98.0.1
    ip netns exec "$client" sysctl -q -w net.ipv4.ip_forward=1
    echo 'table ip guest_nat {
        chain postrouting {
            type nat hook postrouting priority srcnat; policy accept;
            ip saddr 10.98.0.0/24 oifname != "veth1" masquerade
        }
    }' | ip netns exec "$client" nft -f -

    umask 077
    wg genkey > "$workdir/client.key"
    wg pubkey < "$workdir/client.key" > "$workdir/client.pub"
    wg genkey > "$workdir/peer.key"
    wg pubkey < "$workdir/peer.key" > "$workdir/peer.pub"

    ip netns exec "$peer" wireguard-go -f tvkpeer0 > "$workdir/peer.log" 2>&1 &
    echo $! > "$workdir/peer.pid"
    for _ in $(seq 100); do
        [ -S /var/run/wireguard/tvkpeer0.sock ] && ip -n "$peer" link show tvkpeer0 > /dev/null 2>&1 && break
        sleep 0.05
    done
    ip netns exec "$peer" wg set tvkpeer0 listen-port 51820 private-key "$workdir/peer.key" \
        peer "$(cat "$workdir/client.pub")" allowed-ips 10.100.0.2/32
    ip -n "$peer" address add 10.100.0.1/24 dev tvkpeer0
    ip -n "$peer" link set tvkpeer0 up
}

case "$action" in
    up) up ;;
    down) down ;;
    *) echo "usage: $0 up|down PREFIX WORKDIR" >&2; exit 2 ;;
esac
